#pragma once
#include <cstdint>

#include "computer/segment_wrapper.h"

namespace Corvanta::Tessellon::Minimax {

// What one open line is worth to the side to move: the net boxes it still wins by playing this
// line first (the boxes it completes included) and then perfectly. The value lies in
// [low, high]; low == high is exact, and the widest range, minus to plus the open boxes, means
// the engine could not tell in the time it had.
struct LineValue {
  int32_t s = 0;
  int32_t t = 0;
  SegmentDirection direction = SegmentDirection::Horizontal;
  int32_t low = 0;
  int32_t high = 0;

  bool Exact() const noexcept { return low == high; }
  friend bool operator==(const LineValue&, const LineValue&) = default;
};

}  // namespace Corvanta::Tessellon::Minimax
