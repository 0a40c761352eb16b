#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// A record of the engine's line-value buffer is five little-endian ints with no padding, copied
// byte for byte into a LineValue.
static_assert(std::is_standard_layout_v<LineValue>);
static_assert(std::is_trivially_copyable_v<LineValue>);
static_assert(sizeof(LineValue) == 20);
static_assert(offsetof(LineValue, s) == 0);
static_assert(offsetof(LineValue, t) == 4);
static_assert(offsetof(LineValue, direction) == 8);
static_assert(offsetof(LineValue, low) == 12);
static_assert(offsetof(LineValue, high) == 16);

}  // namespace Corvanta::Tessellon::Minimax
