// The keys' cursor at the edges of the board: every arrow at every dot of the border, with the
// dot held and without. An arrow that would leave the board neither moves the cursor (no wrap to
// the next row) nor draws; an arrow into the board moves it, and with the dot held draws the
// line between the two dots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_scene_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using Platform::Key;

struct Arrow {
  Key key;
  int dx, dy;
  const char* name;
};
constexpr Arrow kArrows[] = {{Key::Up, 0, -1, "Up"},
                             {Key::Down, 0, 1, "Down"},
                             {Key::Left, -1, 0, "Left"},
                             {Key::Right, 1, 0, "Right"}};

struct EdgeCase {
  int size;
  int dot;
  Arrow arrow;
  bool held;
};

class CursorEdgeTest : public BoardSceneFixture, public testing::WithParamInterface<EdgeCase> {
 protected:
  void Press(Key key) {
    Backend().PressKey(key);
    RunFrames(1);
  }
};

TEST_P(CursorEdgeTest, AnArrowMovesInsideTheBoardOnly) {
  const EdgeCase& c = GetParam();
  StartGame({.mode = GameMode::Multiplayer, .boardSize = c.size});
  const int column = c.dot % c.size, row = c.dot / c.size;
  for (int i = 0; i < column; ++i) Press(Key::Right);
  for (int i = 0; i < row; ++i) Press(Key::Down);
  ASSERT_EQ(Controller().CursorDot(), c.dot);
  if (c.held) {
    Press(Key::Enter);
    ASSERT_TRUE(Controller().CursorHeld());
  }

  Press(c.arrow.key);
  const int toColumn = column + c.arrow.dx, toRow = row + c.arrow.dy;
  const bool inside = toColumn >= 0 && toColumn < c.size && toRow >= 0 && toRow < c.size;
  const int to = toRow * c.size + toColumn;
  EXPECT_EQ(Controller().CursorDot(), inside ? to : c.dot);
  if (!c.held) {
    EXPECT_TRUE(Lines().empty());
    return;
  }
  if (inside) {
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_FALSE(Board().TruthTable().IsTrue(c.dot, to));
    EXPECT_FALSE(Controller().CursorHeld());
  } else {
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Controller().CursorHeld()) << "a refused arrow keeps the dot held";
    EXPECT_EQ(Sounds().back(), "wrong");
  }
}

std::vector<EdgeCase> EdgeCases() {
  std::vector<EdgeCase> cases;
  for (int size : {4, 6})
    for (int dot = 0; dot < size * size; ++dot) {
      const int column = dot % size, row = dot / size;
      if (column != 0 && column != size - 1 && row != 0 && row != size - 1) continue;
      for (const Arrow& arrow : kArrows)
        for (bool held : {false, true}) cases.push_back({size, dot, arrow, held});
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Border, CursorEdgeTest, testing::ValuesIn(EdgeCases()),
                         [](const testing::TestParamInfo<EdgeCase>& param) {
                           const EdgeCase& c = param.param;
                           return std::to_string(c.size) + "x" + std::to_string(c.size) + "_Dot" +
                                  std::to_string(c.dot) + "_" + c.arrow.name +
                                  (c.held ? "_Held" : "_Free");
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
