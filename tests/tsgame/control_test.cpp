// Who is in control of a position: the side that can make the other be the first to hand over a
// long chain or a loop. Checked on every position of small boards against the plain game under
// the score, searched exhaustively: the same lines, a completed box obliges another line, and a
// player who cannot move loses.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "analysis.h"
#include "chain_battle.h"
#include "position_text.h"
#include "rules.h"

namespace TsGame::Testing {
namespace {

class BattleReference {
 public:
  explicit BattleReference(const Geometry& geometry)
      : _geometry(geometry), _memo(size_t{1} << geometry.LineCount(), kUnknown) {}
  // The mover wins: some line keeps the move and wins, or passes it and the other side loses.
  bool Wins(Position position) {
    int8_t& known = _memo[static_cast<size_t>(position)];
    if (known != kUnknown) return known == 1;
    bool wins = false;
    for (Position rest = _geometry.AllLines() & ~position; rest && !wins; rest &= rest - 1) {
      const int line = std::countr_zero(rest);
      const Position next = position | Position{1} << line;
      wins = Completes(_geometry, position, line) > 0 ? Wins(next) : !Wins(next);
    }
    known = wins ? 1 : 0;
    return wins;
  }

 private:
  static constexpr int8_t kUnknown = -1;
  const Geometry& _geometry;
  std::vector<int8_t> _memo;
};

struct Board {
  int width, height;
};

class ControlTest : public ::testing::TestWithParam<Board> {};

TEST_P(ControlTest, EveryPositionAsTheExhaustiveGame) {
  const Geometry geometry(GetParam().width, GetParam().height);
  BattleReference reference(geometry);
  ChainBattle battle(geometry, 16);
  int takeable = 0;
  for (Position p = 0; p <= geometry.AllLines(); ++p) {
    const auto control = MoverInControl(battle, p, Clock::time_point::max());
    ASSERT_TRUE(control);
    ASSERT_EQ(*control, reference.Wins(p)) << "position " << FormatPosition(geometry, p);
    takeable += Sides(geometry, p).three != 0;
  }
  EXPECT_GT(takeable, 0) << "positions with boxes to take are among them";
}

INSTANTIATE_TEST_SUITE_P(Boards, ControlTest,
                         ::testing::Values(Board{3, 3}, Board{4, 3}, Board{3, 4}),
                         [](const auto& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

struct ControlCase {
  const char* name;
  const char* lines;
  bool moverInControl;
};

class ControlCaseTest : public ::testing::TestWithParam<ControlCase> {};

// On 3x3 dots (boxes A B above, C D below), positions a player meets.
TEST_P(ControlCaseTest, SaysWhoWillOpenTheLongChains) {
  const Geometry geometry(3, 3);
  std::string error;
  const auto position = ParsePosition(geometry, GetParam().lines, &error);
  ASSERT_TRUE(position) << error;
  ChainBattle battle(geometry, 12);
  EXPECT_EQ(MoverInControl(battle, *position, Clock::time_point::max()), GetParam().moverInControl);
}

constexpr const char* kBorder = "h1.0 h2.0 h1.2 h2.2 v0.1 v0.2 v2.1 v2.2";

INSTANTIATE_TEST_SUITE_P(
    Positions, ControlCaseTest,
    ::testing::Values(
        // The border alone leaves a loop of four that the mover must open.
        ControlCase{"mover must open the loop", kBorder, false},
        // Opened (A|B drawn): the mover may decline all four and keep control.
        ControlCase{"loop handed over", "h1.0 h2.0 h1.2 h2.2 v0.1 v0.2 v2.1 v2.2 v1.1", true},
        // One safe line left (A's top): drawing it leaves the loop to the other side.
        ControlCase{"one safe line left", "h2.0 h1.2 h2.2 v0.1 v0.2 v2.1 v2.2", true},
        // A full board: nothing to open, nothing to play.
        ControlCase{"full board", "h1.0 h2.0 h1.1 h2.1 h1.2 h2.2 v0.1 v1.1 v2.1 v0.2 v1.2 v2.2",
                    false}),
    [](const auto& param) {
      std::string name = param.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
}  // namespace TsGame::Testing
