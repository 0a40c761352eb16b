#pragma once
// The look of the score cards: the text colours of the players are fixed, so each card takes
// the background on which its text colour reads best (dark behind the red and the grey of a
// waiting player, light behind the blue).
#include "platform/contrast.h"
#include "platform/math_types.h"

namespace Corvanta::Tessellon::ScoreCards {

inline constexpr Platform::Color kDark = Platform::Color::FromBytes(17, 24, 39);
inline constexpr Platform::Color kLight = Platform::Color::FromBytes(255, 255, 255);

inline Platform::Color BackgroundFor(Platform::Color text) {
  return Platform::ContrastRatio(text, kDark) >= Platform::ContrastRatio(text, kLight) ? kDark
                                                                                       : kLight;
}

}  // namespace Corvanta::Tessellon::ScoreCards
