#pragma once
// The platform clock as the frame loop sees it.
#include <cstdint>

namespace Platform {

struct FrameClock {
  double time = 0;      // seconds since the application's first frame, at this frame
  float deltaTime = 0;  // seconds since the previous frame
  uint64_t frame = 0;   // number of this frame, from 1; 0 before the first
};

}  // namespace Platform
