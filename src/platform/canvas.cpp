/*
 * Picks the smaller of the two ratios: 1080 by 960 over 540 by 960 gives min(2, 1) = 1.
 */
#include "platform/canvas.h"

#include <algorithm>

namespace Platform {

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (_reference.x <= 0 || _reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  return std::min(static_cast<float>(screenWidth) / _reference.x,
                  static_cast<float>(screenHeight) / _reference.y);
}

}  // namespace Platform
