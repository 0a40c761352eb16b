// The coach's reading of line values, and the analysis that asks the engine for them through
// the computer-opponent service.
#include "computer/coach.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "computer/coach_analysis.h"
#include "computer/engine_library.h"
#include "computer/minimax.h"
#include "fake_tsgame.h"
#include "model/game_record.h"
#include "platform/worker_thread.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

using namespace std::chrono_literals;
using Model::Board;
using Model::GameRecord;
using Model::Segment;
constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// Exhaustive values of every open line of a small board, by plain negamax over the board model.
class SmallSolver {
 public:
  explicit SmallSolver(int32_t n) : _n(n) {
    const Board empty(n);
    // Segments with equal ends are not playable lines, so they are left out. What remains fixes
    // the bit order of the memo key: side 3 gives 12 lines.
    for (const Segment& s : empty.Segments())
      if (s.StartPoint() != s.EndPoint()) _lines.push_back(s);
  }
  std::vector<LineValue> Values(const Board& board) {
    std::vector<LineValue> values;
    for (const Segment& line : _lines) {
      // A true entry in the table means the line is still open; drawn lines get no value.
      if (!board.TruthTable().IsTrue(line.StartPoint(), line.EndPoint())) continue;
      const int32_t v = LineWorth(board, line);
      values.push_back({line.S(), line.T(), line.Direction(), v, v});
    }
    return values;
  }

 private:
  // Worth of a line to the player drawing it. Closing a box keeps the turn, so the rest counts
  // with the same sign; otherwise the opponent moves next and the sign flips. Winning 1 box with 2
  // to come gives 3; winning none gives -2.
  int32_t LineWorth(const Board& board, const Segment& line) {
    Board next = board.Clone();
    const auto won = static_cast<int32_t>(next.DrawSegment(line, 1).size());
    const int32_t after = Value(next);
    return won > 0 ? won + after : -after;
  }
  // Best margin the player to move can still get, calling back through Values and LineWorth until
  // no box is open. Boxes already won don't count, so the drawn lines alone identify a position.
  int32_t Value(const Board& board) {
    if (board.Squares().empty()) return 0;
    uint32_t key = 0;
    // One bit per drawn line. The key has 32 bits, so this works only for boards with at most 32
    // lines: side 4 has 24, side 5 already 40.
    for (size_t i = 0; i < _lines.size(); ++i)
      if (!board.TruthTable().IsTrue(_lines[i].StartPoint(), _lines[i].EndPoint())) key |= 1u << i;
    if (auto found = _memo.find(key); found != _memo.end()) return found->second;
    int32_t best = -1000;
    for (const LineValue& value : Values(board)) best = std::max(best, value.low);
    return _memo[key] = best;
  }
  int32_t _n;
  std::vector<Segment> _lines;
  std::map<uint32_t, int32_t> _memo;
};

// Each row is a turn: the player, then the lines drawn. A turn has several lines when a box
// closes, as v1.1 does before h2.0. All 12 lines are drawn and the boxes end 1 to 3.
constexpr const char* kSmallGame =
    "1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1,h2.0\n1 h2.1\n2 v2.1,v0.2\n1 v1.2\n2 h1.2,h2.2\n1 v2.2\n";

TEST(CoachTest, PositionValueAndBestLineReadRanges) {
  const std::vector<LineValue> values = {
      {1, 0, H, -2, 4}, {2, 0, H, 1, 1}, {1, 1, V, 1, 3}, {2, 1, V, -4, 4}};
  // Highest low and highest high are taken separately: 1 comes from the second and third lines, 4
  // from the first and last.
  EXPECT_EQ(PositionValue(values), (ValueRange{1, 4}));
  EXPECT_EQ(BestLine(values), (LineValue{2, 0, H, 1, 1}));  // exact beats a range of equal low
  EXPECT_EQ(BestLine({{1, 0, H, -2, 4}, {1, 1, V, -2, 2}}), (LineValue{1, 0, H, -2, 4}));
  EXPECT_EQ(PositionValue({}), (ValueRange{0, 0}));
  EXPECT_FALSE(BestLine({}));
}

TEST(CoachTest, ExactReviewAccountsForTheWholeMargin) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  SmallSolver solver(3);
  std::vector<std::optional<std::vector<LineValue>>> values;
  for (const auto& turn : record->Turns())
    values.push_back(solver.Values(record->Replay(turn.first)));
  values.push_back(solver.Values(record->Replay()));
  ASSERT_TRUE(values.back()->empty());

  const std::vector<TurnReview> reviews = ReviewTurns(*record, values);
  ASSERT_EQ(reviews.size(), record->Turns().size());
  // The exhaustive values before each turn, for its player, and what each turn cost: the value
  // before, less the boxes it took, plus the opponent's value after it (turns 3, 5, 7 and 8
  // take a box each).
  const int32_t before[] = {2, -2, 2, 0, 3, 1, 2, 0, 1};
  const int32_t cost[] = {0, 0, 2, 2, 4, 2, 2, 0, 0};
  // Player 1 opens: the value of the start, less what player 1's turns gave up, plus what
  // player 2's did, is the final margin of player 1.
  int32_t margin = reviews[0].before.low;
  for (size_t i = 0; i < reviews.size(); ++i) {
    const TurnReview& review = reviews[i];
    ASSERT_TRUE(review.analysed);
    ASSERT_TRUE(review.best);
    EXPECT_EQ(review.before, (ValueRange{before[i], before[i]})) << "turn " << i;
    EXPECT_EQ(review.cost, (ValueRange{cost[i], cost[i]})) << "turn " << i;
    margin += review.turn.player == 1 ? -review.cost.low : review.cost.low;
  }
  EXPECT_EQ(margin, record->Player1Score() - record->Player2Score());
  // The last turn takes the last box: nothing better was possible.
  EXPECT_TRUE(reviews.back().IsBest());
  // Player 1's h2.1 gives box 2 away with nothing in return.
  EXPECT_TRUE(reviews[4].LostBoxes());
  const auto turned = WhereItTurned(reviews);
  ASSERT_TRUE(turned);
  EXPECT_EQ(*turned, 2u);  // player 1's v0.1, the first turn that cost a box
}

TEST(CoachTest, RangesAndMissingValuesAreNeverJudged) {
  const auto record = GameRecord::FromText("1 h1.0\n2 h1.1\n", 3);
  ASSERT_TRUE(record);
  const std::vector<std::optional<std::vector<LineValue>>> values = {
      std::vector<LineValue>{{1, 0, H, -4, 4}}, std::vector<LineValue>{{1, 1, H, 0, 0}},
      std::nullopt};
  const auto reviews = ReviewTurns(*record, values);
  ASSERT_EQ(reviews.size(), 2u);
  EXPECT_TRUE(reviews[0].analysed);
  // The turn won nothing and left a position worth exactly 0, while the best was between -4 and 4.
  // A cost can't be negative, so -4 to 4 becomes 0 to 4.
  EXPECT_EQ(reviews[0].cost, (ValueRange{0, 4}));
  // A cost of 0 to 4 allows both a perfect turn and a losing one, so neither is claimed.
  EXPECT_FALSE(reviews[0].IsBest());
  EXPECT_FALSE(reviews[0].LostBoxes());
  // The position after this turn has no values, so its cost can't be worked out.
  EXPECT_FALSE(reviews[1].analysed);
  EXPECT_FALSE(WhereItTurned(reviews));
}

class CoachAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTsGame::Reset();
    EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PATH);
  }
  void TearDown() override {
    FakeTsGame::ReleaseSearches();
    EXPECT_TRUE(EveryWorkerEnded());
    EngineLibrary::Instance().SetLibraryPath({});
  }
  // Updates as the review does each frame until the analysis ends; the bound only keeps a broken
  // analysis from hanging the suite.
  static bool EndsWithin(CoachAnalysis& analysis) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    for (analysis.Update(); analysis.IsRunning(); analysis.Update()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  static bool EveryWorkerEnded() {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (Platform::WorkerThread::RunningCount() != 0) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
};

TEST_F(CoachAnalysisTest, AsksAFreshEngineAtEachPositionOffTheMainThread) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 1, 0, 0, 2, 2});
  CoachAnalysis analysis(*record, {0, 3, 12}, 700);
  ASSERT_TRUE(EndsWithin(analysis));
  const auto& results = analysis.Results();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(analysis.Answered(), 6u) << "values, then control, of each position";
  for (const auto& control : analysis.Control()) EXPECT_FALSE(control) << "the fake cannot tell";
  for (const auto& result : results) {
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (std::vector<LineValue>{{1, 0, H, 2, 2}}));
  }
  const auto created = FakeTsGame::CallsOf("TsGame_New");
  ASSERT_EQ(created.size(), 3u);
  EXPECT_EQ(created[0].args, (std::vector<int32_t>{3, 3, kCoachDepth, 1, 1}));
  std::map<void*, std::vector<std::vector<int32_t>>> added;
  for (const auto& call : FakeTsGame::CallsOf("TsGame_AddLine"))
    added[call.handle].push_back(call.args);
  EXPECT_EQ(added[created[0].handle].size(), 0u);
  EXPECT_EQ(added[created[1].handle],
            (std::vector<std::vector<int32_t>>{{1, 0, 0}, {1, 1, 0}, {0, 1, 1}}));
  EXPECT_EQ(added[created[2].handle].size(), 12u);
  for (const auto& call : FakeTsGame::CallsOf("TsGame_LineValues")) {
    EXPECT_EQ(call.args[0], 700);
    EXPECT_NE(call.thread, std::this_thread::get_id());
  }
  EXPECT_TRUE(EveryWorkerEnded());
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_Delete").size(), 3u);
}

// After its values, each position is asked who is in control, of the same engine.
TEST_F(CoachAnalysisTest, AsksWhoIsInControlAfterTheValues) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 1, 0, 0, 2, 2});
  FakeTsGame::SetControlAfter(0, 1);
  FakeTsGame::SetControlAfter(3, 0);
  CoachAnalysis analysis(*record, {0, 3, 12}, 700, 300);
  ASSERT_TRUE(EndsWithin(analysis));
  EXPECT_EQ(analysis.Control(), (std::vector<std::optional<bool>>{true, false, std::nullopt}));
  const auto values = FakeTsGame::CallsOf("TsGame_LineValues");
  const auto control = FakeTsGame::CallsOf("TsGame_Control");
  ASSERT_EQ(control.size(), 3u);
  for (size_t i = 0; i < control.size(); ++i) {
    EXPECT_EQ(control[i].handle, values[i].handle);
    EXPECT_EQ(control[i].args[0], 300);
  }
}

TEST_F(CoachAnalysisTest, StopGivesUpTheRunningQuestionAndAsksNoOther) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  CoachAnalysis analysis(*record, {0, 3, 12}, 60000);
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  analysis.Stop();
  EXPECT_FALSE(analysis.IsRunning());  // at once, whatever the search does
  ASSERT_TRUE(EveryWorkerEnded());
  analysis.Update();
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_LineValues").size(), 1u);
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_MyMoveStop").size(), 1u);
  EXPECT_EQ(analysis.Answered(), 0u);
  for (const auto& result : analysis.Results()) EXPECT_FALSE(result);
}

// Dropping the analysis mid-question (the board left) gives the question up the same way.
TEST_F(CoachAnalysisTest, DestroyedMidQuestionLeavesNoSearchBehind) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  {
    CoachAnalysis analysis(*record, {0, 3, 12}, 60000);
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  }
  EXPECT_TRUE(EveryWorkerEnded());
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_LineValues").size(), 1u);
}

// Without the engine library nothing is answered, and nothing is thrown at the review.
TEST_F(CoachAnalysisTest, WithoutAnEngineEndsWithNoAnswer) {
  const auto record = GameRecord::FromText(kSmallGame, 3);
  ASSERT_TRUE(record);
  EngineLibrary::Instance().SetLibraryPath("/nonexistent/libTsGame.so");
  CoachAnalysis analysis(*record, {0, 3}, 700);
  EXPECT_FALSE(analysis.IsRunning());
  analysis.Update();
  EXPECT_EQ(analysis.Answered(), 0u);
  for (const auto& result : analysis.Results()) EXPECT_FALSE(result);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
