#pragma once
// How the board scene turns a line named the engine's way (column and row of its end point, and
// its direction) into the board's own segment.
#include <cstdint>

#include "model/board.h"
#include "model/segment.h"
#include "model/segment_direction.h"

namespace Corvanta::Tessellon {

// The first segment of the board, in row-major order of its matrix, that joins two dots and has
// these S, T and direction; the default segment when none does. The matrix cells that join no
// dots are never taken.
Model::Segment SegmentNamed(const Model::Board& board, int32_t s, int32_t t,
                            Model::SegmentDirection direction);

// The same for any record of the engine's that names a line by `s`, `t` and `direction`.
template <class Named>
Model::Segment SegmentNamed(const Model::Board& board, const Named& line) {
  return SegmentNamed(board, line.s, line.t, line.direction);
}

}  // namespace Corvanta::Tessellon
