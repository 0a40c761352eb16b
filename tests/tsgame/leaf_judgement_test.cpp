// The leaf judgement of the depth-limited searches.
#include <gtest/gtest.h>

#include "leaf_judgement.h"
#include "position_text.h"
#include "reference.h"
#include "rules.h"
#include "support.h"

namespace TsGame::Testing {
namespace {

struct ChainCase {
  int dots;
  const char* lines;
  int longChains;
};

class LongChainsTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LongChainsTest, CountsRunsOfThreeOrMoreBoxesWithTwoSides) {
  const Geometry geometry(GetParam().dots, GetParam().dots);
  std::string error;
  const auto position = ParsePosition(geometry, GetParam().lines, &error);
  ASSERT_TRUE(position) << error;
  EXPECT_EQ(LongChains(geometry, *position), GetParam().longChains);
}

// On 4 x 4 dots the top row of boxes is bounded by h1.0 h2.0 h3.0 above and h1.1 h2.1 h3.1 below.
INSTANTIATE_TEST_SUITE_P(
    Positions, LongChainsTest,
    ::testing::Values(ChainCase{4, "", 0},
                      // The top row as a corridor of three boxes: one long chain.
                      ChainCase{4, "h1.0 h2.0 h3.0 h1.1 h2.1 h3.1", 1},
                      // Two of them: too short.
                      ChainCase{4, "h1.0 h2.0 h1.1 h2.1", 0},
                      // The corridor cut in two by a line across it: two short runs.
                      ChainCase{4, "h1.0 h2.0 h3.0 h1.1 h2.1 h3.1 v2.1", 0},
                      // Top and bottom rows drawn across: the middle row becomes a corridor too.
                      ChainCase{4, "h1.0 h2.0 h3.0 h1.1 h2.1 h3.1 h1.2 h2.2 h3.2 h1.3 h2.3 h3.3",
                                3},
                      // A box with three sides is no part of a chain.
                      ChainCase{4, "h1.0 h2.0 h3.0 h1.1 h2.1 h3.1 v0.1", 0}));

// On a board of only chains and loops with no box to take, nothing is left to guess: the
// judgement, with the chain battle or without, is the exact value.
TEST(LeafJudgement, IsExactOnChainsAndLoops) {
  ChainSolver chains;
  std::vector<int> components;
  for (const auto& [w, h] : {std::pair{3, 3}, std::pair{3, 4}, std::pair{4, 4}}) {
    const Geometry geometry(w, h);
    const ReferenceValues values(ReferenceFor(w, h), geometry);
    ChainBattle battle(geometry, 12);
    int checked = 0;
    for (Position p : RandomPositions(geometry, 40000, 0, 31)) {
      const Sides sides(geometry, p);
      if (sides.three != 0 || !ChainsAndLoops(geometry, sides, p, components)) continue;
      ++checked;
      ASSERT_EQ(JudgeLeaf(geometry, p, chains, components), values(p)) << "position " << p;
      ASSERT_EQ(JudgeLeaf(geometry, p, chains, battle, 64, components), values(p))
          << "position " << p;
    }
    EXPECT_GT(checked, 20) << w << "x" << h;
  }
}

// Everywhere, a value the search can use: within the boxes left, with the battle known or not
// (a budget of 64 parts leaves many positions unknown).
TEST(LeafJudgement, StaysWithinTheBoxesLeft) {
  ChainSolver chains;
  std::vector<int> components;
  for (int dots : {4, 5, 6}) {
    const Geometry geometry(dots, dots);
    ChainBattle battle(geometry, 12);
    for (Position p : RandomPositions(geometry, 3000, 0, 32)) {
      const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, p);
      const int value = JudgeLeaf(geometry, p, chains, components);
      ASSERT_LE(std::abs(value), remaining) << "position " << p;
      const int withBattle = JudgeLeaf(geometry, p, chains, battle, 64, components);
      ASSERT_LE(std::abs(withBattle), remaining) << "position " << p;
    }
  }
}

// The rule's parity on the boards it speaks of: only long chains left, with the side to move
// to open one. The rule says it does not get control, and the exact value agrees: it loses all
// but what the other side hands back to keep control (two boxes per chain but the last).
TEST(LeafJudgement, TheLongChainRuleHoldsWhereTheBoardIsSettled) {
  ChainSolver chains;
  std::vector<int> components;
  for (const auto& [w, h] : {std::pair{3, 4}, std::pair{4, 4}}) {
    const Geometry geometry(w, h);
    const ReferenceValues values(ReferenceFor(w, h), geometry);
    int checked = 0;
    for (Position p : RandomPositions(geometry, 40000, 0, 33)) {
      const Sides sides(geometry, p);
      if (sides.three != 0 || !ChainsAndLoops(geometry, sides, p, components)) continue;
      if (components.empty() ||
          !std::all_of(components.begin(), components.end(), [](int c) { return c >= 3; }))
        continue;
      ++checked;
      const int longChains = LongChains(geometry, p);
      ASSERT_EQ(longChains, static_cast<int>(components.size()));
      const int lines = std::popcount(geometry.AllLines() & ~p);
      const int boxes = geometry.BoxCount() - sides.complete;
      ASSERT_EQ((lines - boxes + longChains) & 1, 0) << "the rule: no control for the mover";
      EXPECT_LT(values(p), 0) << "position " << p;
    }
    EXPECT_GT(checked, 5) << w << "x" << h;
  }
}

}  // namespace
}  // namespace TsGame::Testing
