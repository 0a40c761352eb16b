#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Corvanta::Tessellon::Minimax {

// The engine names a direction with the same numbers as the board model:
// 0 horizontal, 1 vertical. The model's own enumeration is not available to
// this library, so the wire value is kept as the 32-bit integer it travels as.
using SegmentDirection = int32_t;

// One record of the engine's segment buffer, copied byte for byte from it.
// `s` and `t` are the column and row of the segment's larger-index end dot.
struct SegmentWrapper {
  int32_t s = 0;
  int32_t t = 0;
  SegmentDirection direction = 0;

  friend bool operator==(const SegmentWrapper&, const SegmentWrapper&) = default;
};

// The buffer layout is fixed by the engine's C interface: a record is three
// little-endian ints with no padding, and the reader steps by this size.
static_assert(std::is_standard_layout_v<SegmentWrapper>);
static_assert(std::is_trivially_copyable_v<SegmentWrapper>);
static_assert(sizeof(SegmentWrapper) == 12);
static_assert(offsetof(SegmentWrapper, s) == 0);
static_assert(offsetof(SegmentWrapper, t) == 4);
static_assert(offsetof(SegmentWrapper, direction) == 8);

}  // namespace Corvanta::Tessellon::Minimax
