// Line values and game reviews against the exhaustive reference.
#include <gtest/gtest.h>

#include <random>

#include "analysis.h"
#include "position_text.h"
#include "reference.h"
#include "rules.h"
#include "support.h"

namespace TsGame::Testing {
namespace {

// The reference value of drawing `line` in `position`, for the side to move.
int LineReference(const Geometry& geometry, const ReferenceValues& values, Position position,
                  int line) {
  const int won = Completes(geometry, position, line);
  const Position next = position | Position{1} << line;
  return won > 0 ? won + values(next) : -values(next);
}

struct AnalysisCase {
  int width, height;
  int positions;
  int fewest;
};

class AnalysisTest : public ::testing::TestWithParam<AnalysisCase> {
 protected:
  AnalysisTest()
      : geometry(GetParam().width, GetParam().height),
        values(ReferenceFor(GetParam().width, GetParam().height), geometry) {}
  Geometry geometry;
  ReferenceValues values;
};

// With time enough, every open line gets its exact value, in index order, and the best of them is
// the position's value. One searcher for all positions: entries left by one serve the next.
TEST_P(AnalysisTest, EveryOpenLineGetsItsExactValue) {
  Searcher searcher(geometry, size_t{4} << 20);
  for (Position p : RandomPositions(geometry, GetParam().positions, GetParam().fewest, 21)) {
    const auto lines = AnalyseLines(searcher, geometry, p, Clock::time_point::max());
    ASSERT_EQ(lines.size(), static_cast<size_t>(std::popcount(geometry.AllLines() & ~p)));
    int previous = -1;
    for (const LineValue& l : lines) {
      ASSERT_GT(l.line, previous) << "index order";
      previous = l.line;
      ASSERT_FALSE(p >> l.line & 1);
      const int expected = LineReference(geometry, values, p, l.line);
      ASSERT_EQ(l.value.low, expected) << "position " << p << " line " << l.line;
      ASSERT_EQ(l.value.high, expected) << "position " << p << " line " << l.line;
    }
    const Bounds value = PositionValue(lines);
    ASSERT_TRUE(value.Exact());
    ASSERT_EQ(value.low, values(p));
    const int best = ProvenBest(lines);
    ASSERT_GE(best, 0);
    ASSERT_EQ(LineReference(geometry, values, p, best), values(p));
  }
}

// Cut short, the analysis gives bounds that hold: each line's true value lies within them, with
// the parity of the boxes left, and a line nothing was learnt of gets the whole range. The
// deadline has passed before the start, so the search ends at its first look at the clock: the
// same place every run.
TEST_P(AnalysisTest, StoppedEarlyItGivesBoundsThatHold) {
  Searcher searcher(geometry, size_t{1} << 20);
  int unknown = 0, exact = 0, bounded = 0;
  for (Position p : RandomPositions(geometry, GetParam().positions / 4, 0, 22)) {
    const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, p);
    for (const LineValue& l : AnalyseLines(searcher, geometry, p, Clock::time_point::min())) {
      const int expected = LineReference(geometry, values, p, l.line);
      ASSERT_LE(l.value.low, expected) << "position " << p << " line " << l.line;
      ASSERT_GE(l.value.high, expected) << "position " << p << " line " << l.line;
      ASSERT_EQ((l.value.low - remaining) & 1, 0);
      ASSERT_EQ((l.value.high - remaining) & 1, 0);
      ASSERT_GE(l.value.low, -remaining);
      ASSERT_LE(l.value.high, remaining);
      if (l.value.Exact())
        ++exact;
      else if (l.value.low == -remaining && l.value.high == remaining)
        ++unknown;
      else
        ++bounded;
    }
  }
  EXPECT_GT(exact, 0);
  if (GetParam().width == 4) {
    EXPECT_GT(unknown + bounded, 0) << "the cut came before the end";
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, AnalysisTest,
                         ::testing::Values(AnalysisCase{3, 3, 400, 0}, AnalysisCase{3, 4, 300, 0},
                                           AnalysisCase{4, 4, 160, 6}),
                         [](const auto& tc) {
                           return std::to_string(tc.param.width) + "x" +
                                  std::to_string(tc.param.height);
                         });

TEST(Analysis, AFullBoardHasNoLines) {
  const Geometry geometry(3, 3);
  Searcher searcher(geometry, size_t{1} << 20);
  EXPECT_TRUE(
      AnalyseLines(searcher, geometry, geometry.AllLines(), Clock::time_point::max()).empty());
}

// A game played at random (whole turns), as a record's text and its positions.
struct PlayedGame {
  std::string text;
  std::vector<Position> starts;  // before each turn
};

PlayedGame RandomGame(const Geometry& geometry, uint64_t seed) {
  std::mt19937_64 random(seed);
  PlayedGame game;
  game.text = "# a game played at random\n\n";
  Position board = 0;
  int player = 1;
  while (board != geometry.AllLines()) {
    game.starts.push_back(board);
    std::vector<int> turn;
    int won;
    do {
      std::vector<int> open;
      for (int l = 0; l < geometry.LineCount(); ++l)
        if (!(board >> l & 1)) open.push_back(l);
      const int line = open[random() % open.size()];
      won = Completes(geometry, board, line);
      board |= Position{1} << line;
      turn.push_back(line);
    } while (won > 0 && board != geometry.AllLines());
    game.text += std::to_string(player) + " " + FormatLines(geometry, turn) + "\n";
    player = 3 - player;
  }
  return game;
}

// A review gives each turn the reference's value before it, a best line there, and the boxes the
// turn lost: the value before, less the boxes it took and the opponent's value after it.
TEST(Review, GivesTheReferenceValuesOfEveryTurn) {
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  Searcher searcher(geometry, size_t{16} << 20);
  int costly = 0;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const PlayedGame game = RandomGame(geometry, seed);
    std::string error;
    const auto turns = ParseGameRecord(geometry, game.text, &error);
    ASSERT_TRUE(turns) << error;
    ASSERT_EQ(turns->size(), game.starts.size());
    const auto reviews = ReviewGame(searcher, geometry, *turns, std::chrono::hours(1));
    ASSERT_EQ(reviews.size(), turns->size());
    for (size_t i = 0; i < reviews.size(); ++i) {
      const Position before = game.starts[i];
      const Position after = i + 1 < game.starts.size() ? game.starts[i + 1] : geometry.AllLines();
      const int won = CompletedBoxes(geometry, after) - CompletedBoxes(geometry, before);
      const int cost = values(before) - (won - values(after));
      ASSERT_TRUE(reviews[i].before.Exact() && reviews[i].cost.Exact()) << "turn " << i;
      EXPECT_EQ(reviews[i].before.low, values(before)) << "turn " << i;
      EXPECT_EQ(reviews[i].cost.low, cost) << "turn " << i;
      ASSERT_GE(reviews[i].best, 0);
      EXPECT_EQ(LineReference(geometry, values, before, reviews[i].best), values(before));
      costly += cost > 0;
    }
  }
  EXPECT_GT(costly, 0) << "random play loses boxes somewhere";
}

struct BadRecord {
  const char* text;
  const char* error;
};

class BadRecordTest : public ::testing::TestWithParam<BadRecord> {};

// A malformed record is refused with the line it fails at and why.
TEST_P(BadRecordTest, IsRefusedWithLineAndReason) {
  const Geometry geometry(3, 3);
  std::string error;
  EXPECT_FALSE(ParseGameRecord(geometry, GetParam().text, &error));
  EXPECT_EQ(error, GetParam().error);
}

// On 3 x 3 dots the top left box has sides h1.0, h1.1, v0.1 and v1.1.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecord{"3 h1.0\n", "line 1: a turn starts with the player number, 1 or 2, not \"3\""},
        BadRecord{"h1.0\n", "line 1: a turn starts with the player number, 1 or 2, not \"h1.0\""},
        BadRecord{"# header\n\n1\n", "line 3: a turn needs at least one line"},
        BadRecord{"1 h1.0\n2 x1.0\n",
                  "line 2: \"x1.0\" is malformed (expected h<s>.<t> or v<s>.<t>)"},
        BadRecord{"1 h9.0\n", "line 1: \"h9.0\" is not a line of this board"},
        BadRecord{"1 h1.0\n2 h1.0\n", "line 2: \"h1.0\" is drawn already"},
        BadRecord{"1 h1.0,h1.0\n", "line 1: \"h1.0\" is drawn twice"},
        BadRecord{"1 h1.0\n1 h2.0\n", "line 2: player 1 had the turn before, which ended"},
        BadRecord{"1 h1.0 h2.0\n",
                  "line 1: \"h1.0\" completes no box, so the turn ends there, but more lines "
                  "follow"},
        BadRecord{"1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1\n",
                  "line 4: \"v1.1\" completes a box, so the turn goes on, but no line follows"}));

TEST(GameRecord, ReadsTurnsCommentsAndSeparators) {
  const Geometry geometry(3, 3);
  std::string error;
  const auto turns = ParseGameRecord(
      geometry,
      "# Tessellon game record, 3x3 dots\r\n1 h1.0\r\n  \n2\th1.1\n1 V1.1\n2 v0.1, h2.0\n", &error);
  ASSERT_TRUE(turns) << error;
  ASSERT_EQ(turns->size(), 4u);
  EXPECT_EQ((*turns)[1].lineNumber, 4);
  EXPECT_EQ(FormatLines(geometry, (*turns)[2].lines), "v1.1");
  EXPECT_EQ((*turns)[3].player, 2);
  EXPECT_EQ((*turns)[3].lineNumber, 6);
  EXPECT_EQ(FormatLines(geometry, (*turns)[3].lines), "v0.1,h2.0") << "a capture, then a line";
  EXPECT_TRUE(ParseGameRecord(geometry, "", &error)->empty());
}

// Once the board is full no turn may follow.
TEST(GameRecord, RefusesATurnAfterTheEnd) {
  const Geometry geometry(2, 2);
  std::string error;
  EXPECT_FALSE(ParseGameRecord(geometry, "1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1\n1 h1.0\n", &error));
  EXPECT_EQ(error, "line 5: the board is already full");
}

}  // namespace
}  // namespace TsGame::Testing
