/*
 * Finds the board's own segment by its s, t and direction, passing over any whose two end points
 * coincide; without a match the result is a default Segment.
 */
#include "board_scene/segment_lookup.h"

namespace Corvanta::Tessellon {

Model::Segment SegmentNamed(const Model::Board& board, int32_t s, int32_t t,
                            Model::SegmentDirection direction) {
  for (const Model::Segment& segment : board.Segments())
    if (segment.S() == s && segment.T() == t && segment.Direction() == direction &&
        segment.StartPoint() != segment.EndPoint())
      return segment;
  return Model::Segment();
}

}  // namespace Corvanta::Tessellon
