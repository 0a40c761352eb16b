#pragma once
// The height of the ad network's smart banner: the strip at the bottom of the screen that
// scenes keep clear of their content and their buttons, and that the backends draw the banner
// in.
#include <algorithm>
#include <cmath>

namespace Platform {

// Height in screen pixels of a smart banner on a screen `screenHeight` pixels high: a twelfth
// of it (80 pixels on the 540x960 reference), never under 50.
inline float SmartBannerHeight(int screenHeight) {
  return std::max(50.0f, std::round(static_cast<float>(screenHeight) / 12.0f));
}

}  // namespace Platform
