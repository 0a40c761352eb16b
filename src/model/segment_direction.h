#pragma once
#include <cstdint>

namespace Corvanta::Tessellon::Model {

// The numbers are those of the native engine's segment buffer.
enum class SegmentDirection : int32_t {
  Horizontal = 0,  // joins two neighbours in a row
  Vertical = 1,    // joins two neighbours in a column
  Invalid = 2,     // no direction; no segment of a board carries it
};

}  // namespace Corvanta::Tessellon::Model
