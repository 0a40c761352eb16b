// Every reduction of the search, checked on every position of small boards against the
// unreduced reference: none of them may lose a box.
#include <gtest/gtest.h>

#include <algorithm>

#include "chains.h"
#include "reference.h"
#include "rules.h"

namespace TsGame::Testing {
namespace {

struct Board {
  int width, height;
};

class ReductionTest : public ::testing::TestWithParam<Board> {
 protected:
  ReductionTest()
      : geometry(GetParam().width, GetParam().height),
        values(ReferenceFor(GetParam().width, GetParam().height), geometry) {}

  // The value of drawing `line` for the side to move.
  int MoveValue(Position position, int line) const {
    const int won = Completes(geometry, position, line);
    const Position next = position | Position{1} << line;
    return won > 0 ? won + values(next) : -values(next);
  }
  Position Count() const { return Position{1} << geometry.LineCount(); }

  Geometry geometry;
  ReferenceValues values;
};

TEST_P(ReductionTest, ForcedCaptureIsAlwaysABestMove) {
  int applied = 0;
  for (Position p = 0; p + 1 < Count(); ++p) {
    const Sides sides(geometry, p);
    const int line = ForcedCapture(geometry, sides, p);
    if (line < 0) continue;
    ++applied;
    ASSERT_EQ(MoveValue(p, line), values(p)) << "position " << p << " line " << line;
  }
  EXPECT_GT(applied, 0);
}

TEST_P(ReductionTest, CandidateMovesKeepABestMove) {
  for (Position p = 0; p + 1 < Count(); ++p) {
    const Sides sides(geometry, p);
    MoveList moves;
    CandidateMoves(geometry, sides, p, moves);
    ASSERT_GT(moves.size, 0);
    int best = -1000;
    for (int i = 0; i < moves.size; ++i) {
      ASSERT_FALSE(p >> moves.lines[i] & 1) << "drawn line offered in position " << p;
      best = std::max(best, MoveValue(p, moves.lines[i]));
    }
    ASSERT_EQ(best, values(p)) << "position " << p;
  }
}

// Taking every box handed over leads to the position with the handed lines drawn, and so does
// declining the last two (four of a loop) with the giver then to move: the line is worth the
// better of the two for the receiver, or the first when nothing can be declined.
TEST_P(ReductionTest, TakingAllBoundsEveryGiveaway) {
  int exact = 0, bounded = 0;
  for (Position p = 0; p + 1 < Count(); ++p) {
    const Sides sides(geometry, p);
    if (sides.three != 0) continue;
    MoveList moves;
    CandidateMoves(geometry, sides, p, moves);
    for (int i = moves.quietEnd; i < moves.size; ++i) {
      const Position handed = moves.handed[i];
      ASSERT_NE(handed, 0u) << "position " << p << " line " << int{moves.lines[i]};
      ASSERT_TRUE(handed >> moves.lines[i] & 1);
      ASSERT_EQ(handed & p, 0u);
      const Position all = p | handed;
      const Sides after(geometry, all);
      if (after.three != 0) continue;
      const int boxes = after.complete - sides.complete;
      const int next = all == geometry.AllLines() ? 0 : values(all);
      const int taken = boxes + next;
      const int value = MoveValue(p, moves.lines[i]);
      if (moves.bounds[i] == kNoBound) {
        ASSERT_EQ(value, -taken) << "position " << p << " line " << int{moves.lines[i]};
        ++exact;
      } else {
        // Or the receiver declines the last two of a path (four of a loop) and the giver moves
        // next in the same position: the better of the two is the line's value.
        const int declined = moves.bounds[i] == -(boxes - 2) ? boxes - 4 - next : boxes - 8 - next;
        ASSERT_EQ(value, -std::max(taken, declined))
            << "position " << p << " line " << int{moves.lines[i]};
        ++bounded;
      }
    }
  }
  if (geometry.BoxCount() > 1) {
    EXPECT_GT(exact, 0);
    EXPECT_GT(bounded, 0);
  }
}

// Of the lines that hand over the same boxes only one is kept (the middle one of a pair): every
// line left out is worth no more than the kept line of its run.
TEST_P(ReductionTest, OneLinePerRunOfBoxesLosesNothing) {
  int leftOut = 0;
  for (Position p = 0; p + 1 < Count(); ++p) {
    const Sides sides(geometry, p);
    if (sides.three != 0) continue;
    MoveList moves;
    CandidateMoves(geometry, sides, p, moves);
    const Position kept = [&] {
      Position lines = 0;
      for (int i = 0; i < moves.size; ++i) lines |= Position{1} << moves.lines[i];
      return lines;
    }();
    for (int line = 0; line < geometry.LineCount(); ++line) {
      if ((p | kept) >> line & 1 || IsSafe(geometry, sides, line)) continue;
      // A border line may stand for another of its box; any other left-out line has a kept line
      // handing over the same boxes.
      int best = -1000;
      for (int i = moves.quietEnd; i < moves.size; ++i)
        if (moves.handed[i] >> line & 1) best = std::max(best, MoveValue(p, moves.lines[i]));
      if (best == -1000) continue;
      ++leftOut;
      ASSERT_LE(MoveValue(p, line), best) << "position " << p << " line " << line;
    }
  }
  if (geometry.BoxCount() > 1) {
    EXPECT_GT(leftOut, 0);
  }
}

TEST_P(ReductionTest, ChainsAndLoopsAreValuedExactly) {
  ChainSolver solver;
  std::vector<int> components;
  int applied = 0, withLoops = 0;
  for (Position p = 0; p + 1 < Count(); ++p) {
    const Sides sides(geometry, p);
    if (!ChainsAndLoops(geometry, sides, p, components)) continue;
    ++applied;
    withLoops += std::any_of(components.begin(), components.end(), [](int c) { return c < 0; });
    ASSERT_EQ(solver.Value(components), values(p)) << "position " << p;
  }
  EXPECT_GT(applied, 0);
  if (geometry.Width() >= 3 && geometry.Height() >= 3) {
    EXPECT_GT(withLoops, 0);
  }
}

TEST_P(ReductionTest, CanonicalPositionsHaveEqualValues) {
  for (Position p = 0; p < Count(); ++p) {
    const Position canonical = geometry.Canonical(p);
    ASSERT_EQ(std::popcount(canonical), std::popcount(p));
    ASSERT_EQ(values(canonical), values(p)) << "position " << p;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, ReductionTest,
                         ::testing::Values(Board{2, 2}, Board{3, 3}, Board{3, 4}, Board{2, 5},
                                           Board{4, 4}),
                         [](const auto& tc) {
                           return std::to_string(tc.param.width) + "x" +
                                  std::to_string(tc.param.height);
                         });

// Hand-made boards of chains and loops, valued from the rules of opening and declining.
struct ChainCase {
  const char* name;
  std::vector<int> components;
  int value;
};

class ChainSolverTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainSolverTest, ValueForTheSideThatMustOpen) {
  ChainSolver solver;
  EXPECT_EQ(solver.Value(GetParam().components), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Components, ChainSolverTest,
    ::testing::Values(ChainCase{"Nothing", {}, 0}, ChainCase{"OneBox", {1}, -1},
                      ChainCase{"Domino", {2}, -2}, ChainCase{"LongChain", {3}, -3},
                      // The receiver of the first chain of three declines two to keep control.
                      ChainCase{"TwoLongChains", {3, 3}, -2},
                      // The loop goes first: its receiver keeps only one box net.
                      ChainCase{"LoopAndChain", {-4, 3}, -1},
                      // Opening the single box hands the duty to open the long chain over.
                      ChainCase{"SingleBoxPassesTheChain", {1, 5}, 4},
                      ChainCase{"TwoSinglesAndAChain", {1, 1, 5}, -5}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace TsGame::Testing
