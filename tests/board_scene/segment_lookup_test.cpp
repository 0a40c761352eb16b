// A line named the engine's way (end point's column and row, direction) found on the board.
#include "board_scene/segment_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "model/board.h"

namespace Corvanta::Tessellon {
namespace {

using Model::SegmentDirection;

class SegmentNamedTest : public testing::TestWithParam<int> {};

// Every line of the board comes back as itself from its own name: horizontal and vertical
// lines that end at the same dot are told apart by their direction.
TEST_P(SegmentNamedTest, EveryLineIsFoundByItsName) {
  const Model::Board board(GetParam());
  int lines = 0;
  for (const Model::Segment& segment : board.Segments()) {
    if (segment.StartPoint() == segment.EndPoint()) continue;
    ++lines;
    const Model::Segment found = SegmentNamed(board, segment.S(), segment.T(), segment.Direction());
    EXPECT_EQ(found.StartPoint(), segment.StartPoint()) << segment;
    EXPECT_EQ(found.EndPoint(), segment.EndPoint()) << segment;
    EXPECT_EQ(found.Direction(), segment.Direction()) << segment;
  }
  const int n = GetParam();
  EXPECT_EQ(lines, 2 * n * (n - 1));
}

// Names no line has give the default segment, never a cell that joins no dots.
TEST_P(SegmentNamedTest, ANameNoLineHasGivesTheDefaultSegment) {
  const int n = GetParam();
  const Model::Board board(n);
  struct Name {
    int s, t;
    SegmentDirection direction;
  };
  const Name names[] = {
      {0, 0, SegmentDirection::Horizontal},  // no horizontal line ends in column 0
      {0, 0, SegmentDirection::Vertical},    // nor a vertical one in row 0
      {n, 1, SegmentDirection::Horizontal},  // off the board's right edge
      {1, n, SegmentDirection::Vertical},    // below its bottom row
      {-1, -1, SegmentDirection::Horizontal},
  };
  for (const Name& name : names) {
    const Model::Segment found = SegmentNamed(board, name.s, name.t, name.direction);
    EXPECT_EQ(found.StartPoint(), 0) << name.s << "," << name.t;
    EXPECT_EQ(found.EndPoint(), 0) << name.s << "," << name.t;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, SegmentNamedTest, testing::Values(4, 5, 6),
                         [](const testing::TestParamInfo<int>& param) {
                           return std::to_string(param.param) + "x" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace Corvanta::Tessellon
