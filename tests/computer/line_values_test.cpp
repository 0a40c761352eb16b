// The coach's question to the engine: the values of the open lines, read from the engine's
// buffer, asked for on a worker thread and stoppable like the computer's search.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "computer/engine_library.h"
#include "computer/minimax.h"
#include "fake_tsgame.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

using namespace std::chrono_literals;
constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// Polls instead of joining, so a search that never returns gives false after `limit` and the test
// can report it.
bool EndsWithin(const Platform::WorkerThread& thread, std::chrono::seconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (thread.IsRunning()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The fake's state is shared by the whole process, so each test starts from a reset. Teardown
// releases searches first, so that one still waiting after a failed assertion can return.
class LineValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTsGame::Reset();
    EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PATH);
  }
  void TearDown() override {
    FakeTsGame::ReleaseSearches();
    EngineLibrary::Instance().SetLibraryPath({});
  }
};

TEST_F(LineValuesTest, ReadsEveryRecordOfTheBuffer) {
  struct Case {
    std::optional<std::vector<int32_t>> words;
    std::vector<LineValue> expected;
  };
  // A record is five words after the count: s, t, direction, low and high. In the last case the
  // count 2 is followed by 1, 0, 0, 3, 3 and 2, 1, 1, -9, 9. A null buffer and a count of zero or
  // below all give an empty list.
  const std::vector<Case> cases = {
      {std::nullopt, {}},
      {std::vector<int32_t>{0}, {}},
      {std::vector<int32_t>{-3}, {}},
      {std::vector<int32_t>{2, 1, 0, 0, 3, 3, 2, 1, 1, -9, 9}, {{1, 0, H, 3, 3}, {2, 1, V, -9, 9}}},
  };
  for (const Case& c : cases) {
    FakeTsGame::SetLineValues(c.words);
    Minimax bridge(4, 4, 20, 5);
    EXPECT_EQ(bridge.LineValues(250), c.expected);
  }
  const auto calls = FakeTsGame::CallsOf("TsGame_LineValues");
  ASSERT_EQ(calls.size(), cases.size());
  EXPECT_EQ(calls[0].args, std::vector<int32_t>{250});
}

TEST_F(LineValuesTest, RunsOnAWorkerAndStopsOnRequest) {
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 3, 2, 1, -2, 4});
  auto bridge = std::make_shared<Minimax>(5, 5, 20, 5);
  Platform::WorkerThread worker = bridge->AiLineValues(5000);
  // The fake forgets a stop sent before the search has begun, so the call must be seen first.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  EXPECT_TRUE(worker.IsRunning());
  EXPECT_NE(FakeTsGame::CallsOf("TsGame_LineValues")[0].thread, std::this_thread::get_id());
  bridge->AiMoveStop();
  ASSERT_TRUE(EndsWithin(worker));
  // Read only once the worker has ended. The range -2 to 4 has different ends, so the value is not
  // exact.
  EXPECT_EQ(bridge->GetLineValues(), (std::vector<LineValue>{{3, 2, V, -2, 4}}));
  EXPECT_FALSE(bridge->GetLineValues()[0].Exact());
}

TEST_F(LineValuesTest, AnAbandonedQuestionKeepsTheEngineUntilItReturns) {
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  Platform::WorkerThread worker;
  {
    auto bridge = std::make_shared<Minimax>(4, 4, 20, 1);
    worker = bridge->AiLineValues(1000);
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  }
  // The test's own reference is gone, yet the running question still keeps the engine from being
  // deleted.
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_Delete").empty());
  FakeTsGame::ReleaseSearches();
  ASSERT_TRUE(EndsWithin(worker));
  // The delete is already recorded when the worker stops reporting that it runs.
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_Delete").size(), 1u);
}

// The bridge is a local object that no shared_ptr owns, so a worker could not keep it alive.
TEST_F(LineValuesTest, NeedsASharedBridge) {
  Minimax bridge(4, 4, 20, 1);
  EXPECT_THROW(bridge.AiLineValues(10), std::logic_error);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
