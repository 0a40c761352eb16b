// The computer opponent over the fake engine: requests on a worker thread, their answers, and
// stops and cancels whatever the timing.
#include "computer/computer_opponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "computer/engine_library.h"
#include "fake_tsgame.h"
#include "platform/worker_thread.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

using namespace std::chrono_literals;
using FakeTsGame::Search;
constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// Polls without a fixed pace; the bound only keeps a broken opponent from hanging the suite.
bool Within(const std::function<bool()>& condition, std::chrono::seconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

bool EveryWorkerEnded() {
  return Within([] { return Platform::WorkerThread::RunningCount() == 0; });
}

class ComputerOpponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTsGame::Reset();
    EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PATH);
    FakeTsGame::SetBuffer(std::vector<int32_t>{2, 2, 0, 0, 3, 1, 1});
    FakeTsGame::SetLineValues(std::vector<int32_t>{1, 3, 2, 1, -2, 4});
  }
  void TearDown() override {
    FakeTsGame::ReleaseSearches();
    EXPECT_TRUE(EveryWorkerEnded());
    EngineLibrary::Instance().SetLibraryPath({});
  }
};

TEST_F(ComputerOpponentTest, ATurnStoppedAnswersWithTheEnginesWholeTurnOnce) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  ComputerOpponent opponent(4, 10, 1);
  opponent.RequestTurn();
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  EXPECT_NE(FakeTsGame::CallsOf("TsGame_MyMove")[0].thread, std::this_thread::get_id());
  EXPECT_FALSE(opponent.IsDone());
  EXPECT_TRUE(opponent.TakeTurn().empty());  // nothing while it thinks

  opponent.Stop();
  ASSERT_TRUE(Within([&] { return opponent.IsDone(); }));
  EXPECT_EQ(opponent.TakeTurn(), (std::vector<SegmentWrapper>{{2, 0, H}, {3, 1, V}}));
  EXPECT_TRUE(opponent.TakeTurn().empty());  // given once
}

// A stop sent at once may reach the engine before its search has begun, and be forgotten there:
// the caller waiting for the answer gets it all the same.
TEST_F(ComputerOpponentTest, AStopSentBeforeTheSearchBeginsStillEndsIt) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  for (int round = 0; round < 20; ++round) {
    ComputerOpponent opponent(4, 10, 1);
    opponent.RequestTurn();
    opponent.Stop();
    ASSERT_TRUE(Within([&] { return opponent.IsDone(); })) << "round " << round;
    EXPECT_EQ(opponent.TakeTurn().size(), 2u);
  }
}

TEST_F(ComputerOpponentTest, LineValuesAnswerWithTheBoundsTheEngineHas) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  ComputerOpponent opponent(4, 20, 1);
  opponent.RequestLineValues(2000);
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_LineValues")[0].args, (std::vector<int32_t>{2000}));
  opponent.Stop();
  ASSERT_TRUE(Within([&] { return opponent.IsDone(); }));
  EXPECT_TRUE(opponent.TakeTurn().empty());  // the answer is of the other kind
  EXPECT_EQ(opponent.TakeLineValues(), (std::vector<LineValue>{{3, 2, V, -2, 4}}));
}

// A cancel is done at once and drops the answer, whether the engine takes the stop or forgets
// it (a search that ignores stops stands for one that had not begun when the stop came).
struct CancelCase {
  const char* name;
  Search search;
};

class CancelTest : public ComputerOpponentTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, IsDoneAtOnceAndNeverGivesTheAnswer) {
  FakeTsGame::SetSearch(GetParam().search, 300ms);
  ComputerOpponent opponent(4, 10, 1);
  opponent.RequestTurn();
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  opponent.Cancel();
  EXPECT_TRUE(opponent.IsDone());
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_MyMoveStop").size(), 1u);  // one request, no resending

  FakeTsGame::ReleaseSearches();
  ASSERT_TRUE(EveryWorkerEnded());
  EXPECT_TRUE(opponent.TakeTurn().empty());  // the search's answer came after the cancel
  EXPECT_THROW(opponent.RequestTurn(), std::logic_error);
  EXPECT_THROW(opponent.RequestLineValues(10), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Searches, CancelTest,
                         ::testing::Values(CancelCase{"StopTaken", Search::ReturnsWhenStopped},
                                           CancelCase{"StopForgotten", Search::ReturnsAfter}),
                         [](const auto& tc) { return tc.param.name; });

// The cancel that comes while the search thread is inside the engine's call, its search not
// begun: the stop is forgotten there, and the search must not begin at all.
TEST_F(ComputerOpponentTest, ACancelAsTheEngineIsAboutToSearchIsNotLost) {
  FakeTsGame::SetSearch(Search::BeginsWhenReleased);
  {
    ComputerOpponent opponent(4, 10, 1);
    opponent.RequestTurn();
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
    opponent.Cancel();
    EXPECT_TRUE(opponent.IsDone());
  }
  FakeTsGame::ReleaseSearches();  // the call goes on to where it would begin its search
  ASSERT_TRUE(EveryWorkerEnded());
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_Delete").size(), 1u);  // once, by the cancel
}

TEST_F(ComputerOpponentTest, AnOpponentGoneMidSearchKeepsTheEngineUntilTheSearchReturns) {
  FakeTsGame::SetSearch(Search::ReturnsAfter, 10s);
  {
    ComputerOpponent opponent(4, 10, 1);
    opponent.RequestTurn();
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  }
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_Delete").empty());
  FakeTsGame::ReleaseSearches();
  ASSERT_TRUE(EveryWorkerEnded());
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_Delete").size(), 1u);
}

TEST_F(ComputerOpponentTest, RefusesASecondRequestWhileOneRuns) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  ComputerOpponent opponent(4, 10, 1);
  opponent.RequestTurn();
  EXPECT_THROW(opponent.RequestLineValues(10), std::logic_error);
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  opponent.Stop();
  ASSERT_TRUE(Within([&] { return opponent.IsDone(); }));
  opponent.RequestTurn();  // a finished request gives way to the next
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 2));
  opponent.Stop();
  ASSERT_TRUE(Within([&] { return opponent.IsDone(); }));
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_MyMove").size(), 2u);
}

TEST_F(ComputerOpponentTest, StartsFromARecordedPositionWithEveryLineTold) {
  Model::GameRecord record(4);
  record.Append(1, Model::Segment(0, 1, H, 1, 0), 0, 0, 0);
  record.Append(2, Model::Segment(4, 5, H, 1, 1), 0, 0, 0);
  ComputerOpponent opponent(record, 2, 20, 1);
  const auto lines = FakeTsGame::CallsOf("TsGame_AddLine");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, (std::vector<int32_t>{1, 0, 0}));
  EXPECT_EQ(lines[1].args, (std::vector<int32_t>{1, 1, 0}));
  EXPECT_TRUE(opponent.AddLine(Model::Segment(8, 9, H, 1, 2)));
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_AddLine").back().args, (std::vector<int32_t>{1, 2, 0}));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
