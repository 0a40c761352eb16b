#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "model/segment_direction.h"

namespace Corvanta::Tessellon::Minimax {

// The model's directions carry the engine's numbers (0 horizontal, 1 vertical).
using Model::SegmentDirection;

// One record of the engine's segment buffer, copied byte for byte from it.
// `s` and `t` are the column and row of the segment's larger-index end dot.
struct SegmentWrapper {
  int32_t s = 0;
  int32_t t = 0;
  SegmentDirection direction = SegmentDirection::Horizontal;

  friend bool operator==(const SegmentWrapper&, const SegmentWrapper&) = default;
};

// The buffer layout is fixed by the engine's C interface: a record is three
// little-endian ints with no padding, and the reader steps by this size.
static_assert(std::is_standard_layout_v<SegmentWrapper>);
static_assert(std::is_trivially_copyable_v<SegmentWrapper>);
static_assert(sizeof(SegmentDirection) == 4);
static_assert(sizeof(SegmentWrapper) == 12);
static_assert(offsetof(SegmentWrapper, s) == 0);
static_assert(offsetof(SegmentWrapper, t) == 4);
static_assert(offsetof(SegmentWrapper, direction) == 8);

}  // namespace Corvanta::Tessellon::Minimax
