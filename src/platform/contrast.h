#pragma once
// How well a text reads on what is behind it: relative luminance and contrast ratio of two
// opaque colours, as the common accessibility rules define them (1:1 to 21:1).
#include <algorithm>
#include <cmath>

#include "platform/math_types.h"

namespace Platform {

inline float RelativeLuminance(Color c) {
  auto channel = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

inline float ContrastRatio(Color a, Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` laid over the opaque `bottom` with top's alpha.
inline Color Over(Color top, Color bottom) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a),
          top.b * a + bottom.b * (1 - a), 1};
}

// The least contrast a text needs: 4.5:1, or 3:1 for large text.
inline constexpr float kNormalTextContrast = 4.5f;
inline constexpr float kLargeTextContrast = 3.0f;

}  // namespace Platform
