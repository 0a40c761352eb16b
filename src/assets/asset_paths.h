#pragma once
// Names that the scenes and the desktop backend share without either knowing the other: the
// resource paths of the clips and pictures (the backend makes and registers them at start, the
// scenes and managers load them), and the height of the ad network's smart banner, the strip
// at the bottom of the screen that scenes keep clear of the board and of their buttons.
#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace ClipPaths {
inline constexpr const char* BackgroundMusic = "Audio/BackgroundMusic";
inline constexpr const char* MoveClick = "Audio/MoveClick";
inline constexpr const char* WrongMoveClick = "Audio/WrongMoveClick";
inline constexpr const char* EndGame = "Audio/EndGame";
inline constexpr const char* ButtonClick = "Audio/ButtonClick";
inline constexpr const char* IaMoveClick = "Audio/IaMoveClick";
// The effect clips in the order of the sound manager's list (its effect indices).
inline constexpr std::array<const char*, 5> Effects = {MoveClick, WrongMoveClick, EndGame,
                                                       ButtonClick, IaMoveClick};
}  // namespace ClipPaths

namespace PicturePaths {
inline constexpr const char* EnglishFlag = "Sprites/lang_en";
inline constexpr const char* SpanishFlag = "Sprites/lang_es";
inline constexpr const char* FrenchFlag = "Sprites/lang_fr";
inline constexpr const char* Connected = "Sprites/icon_connected";
inline constexpr const char* Disconnected = "Sprites/icon_disconnected";
inline constexpr const char* Connecting = "Sprites/icon_connecting";
// A white three-quarter ring, tinted by the image that shows it.
inline constexpr const char* LoadingCircle = "Sprites/loading_circle";
}  // namespace PicturePaths

// Height in screen pixels of a smart banner on a screen `screenHeight` pixels high: a twelfth
// of it (80 pixels on the 540x960 reference), never under 50.
inline float SmartBannerHeight(int screenHeight) {
  return std::max(50.0f, std::round(static_cast<float>(screenHeight) / 12.0f));
}

}  // namespace Platform
