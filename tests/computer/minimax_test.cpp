/*
 * Checks the bridge between the game and the engine library through the calls it makes. A test
 * tells the fake engine how to behave, drives a bridge, then compares the recorded functions,
 * arguments, handles and threads with what it expects. The bridge and the tests share one copy of
 * the fake's state, so the fixture resets it and sets the library path before any bridge is made.
 * Tests that need a search still running wait for its call to begin before they stop it or drop
 * the bridge.
 */
#include "computer/minimax.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "computer/engine_library.h"
#include "fake_tsgame.h"

namespace Corvanta::Tessellon::Minimax {

// Found by the test framework through the record's namespace.
void PrintTo(const SegmentWrapper& r, std::ostream* os) {
  *os << "(" << r.s << ", " << r.t << ", " << static_cast<int>(r.direction) << ")";
}

namespace {

using namespace std::chrono_literals;
constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// Polls without a fixed pace; the bound only keeps a broken bridge from
// hanging the suite.
bool EndsWithin(const Platform::WorkerThread& thread, std::chrono::seconds limit = 10s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (thread.IsRunning()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Searches are released before the library path is cleared, so one left waiting by a failed
// assertion can still return.
class MinimaxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTsGame::Reset();
    EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PATH);
  }
  void TearDown() override {
    FakeTsGame::ReleaseSearches();
    EngineLibrary::Instance().SetLibraryPath({});
  }

  // Needs at least one recorded TsGame_New, since back() on an empty list is undefined. With
  // several bridges it gives the handle of the newest.
  static void* HandleOfLastNew() { return FakeTsGame::CallsOf("TsGame_New").back().handle; }
};

// `doubleCross` is the last argument expected in TsGame_New for a bridge made with `maxDepth`.
struct DepthCase {
  int32_t maxDepth;
  int32_t doubleCross;
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << "maxDepth " << c.maxDepth; }
};

class MinimaxDoubleCrossTest : public MinimaxTest,
                               public ::testing::WithParamInterface<DepthCase> {};

// The bridge is gone at the end of its block, but the fake's record of calls remains to be read.
TEST_P(MinimaxDoubleCrossTest, ConstructorPassesSizeLimitsAndDoubleCross) {
  { Minimax bridge(5, 5, GetParam().maxDepth, 10); }
  const auto created = FakeTsGame::CallsOf("TsGame_New");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].args,
            (std::vector<int32_t>{5, 5, GetParam().maxDepth, 10, GetParam().doubleCross}));
}

// Depths 4 and 5 lie on either side of the change: up to 4 the flag is 0, from 5 on it is 1.
INSTANTIATE_TEST_SUITE_P(Levels, MinimaxDoubleCrossTest,
                         ::testing::Values(DepthCase{2, 0}, DepthCase{4, 0}, DepthCase{5, 1},
                                           DepthCase{10, 1}, DepthCase{20, 1}),
                         [](const auto& tc) {
                           return "Depth" + std::to_string(tc.param.maxDepth);
                         });

TEST_F(MinimaxTest, AddLinePassesTheSegmentToItsOwnEngine) {
  // A second live engine, made first so that HandleOfLastNew gives the handle of `bridge`. Lines
  // sent to the wrong engine would then show.
  auto other = std::make_shared<Minimax>(4, 4, 2, 1);
  Minimax bridge(4, 4, 2, 1);
  EXPECT_TRUE(bridge.AddLine(2, 0, SegmentDirection::Horizontal));
  EXPECT_TRUE(bridge.AddLine(3, 1, SegmentDirection::Vertical));

  const auto lines = FakeTsGame::CallsOf("TsGame_AddLine");
  ASSERT_EQ(lines.size(), 2u);
  // The direction travels as a number: 0 for horizontal, 1 for vertical.
  EXPECT_EQ(lines[0].args, (std::vector<int32_t>{2, 0, 0}));
  EXPECT_EQ(lines[1].args, (std::vector<int32_t>{3, 1, 1}));
  for (const auto& line : lines) EXPECT_EQ(line.handle, HandleOfLastNew());
}

TEST_F(MinimaxTest, DestructionDeletesTheEngineOnce) {
  void* handle = nullptr;
  {
    Minimax bridge(4, 4, 2, 1);
    // Taken while the bridge lives, to compare with the handle that its destructor passes to
    // TsGame_Delete.
    handle = HandleOfLastNew();
  }
  const auto deleted = FakeTsGame::CallsOf("TsGame_Delete");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].handle, handle);
}

// `words` without a value stands for a null pointer from the engine, which differs from a buffer
// whose count is zero.
struct BufferCase {
  const char* name;
  std::optional<std::vector<int32_t>> words;
  std::vector<SegmentWrapper> expected;
  friend void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }
};

class MinimaxBufferTest : public MinimaxTest, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(MinimaxBufferTest, GetLastSegmentsCopiesTheRecordsInBufferOrder) {
  FakeTsGame::SetBuffer(GetParam().words);
  Minimax bridge(4, 4, 2, 1);
  const auto first = bridge.GetLastSegments();
  EXPECT_EQ(first, GetParam().expected);
  // The buffer is read afresh on each call.
  EXPECT_EQ(bridge.GetLastSegments(), first);
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_GetLastSegments").size(), 2u);
}

// A record is three words after the count: s, t and direction. The count alone decides how many
// are read: 1, 2, 0, 0, 3, 1, 1 gives only (2, 0, H), and a count of 0 or -1 gives nothing
// although a record follows.
INSTANTIATE_TEST_SUITE_P(
    Buffers, MinimaxBufferTest,
    ::testing::Values(
        BufferCase{"NullPointer", std::nullopt, {}},
        BufferCase{"CountZero", std::vector<int32_t>{0, 2, 0, 0}, {}},
        BufferCase{"CountMinusOne", std::vector<int32_t>{-1, 2, 0, 0}, {}},
        BufferCase{"TwoRecords", std::vector<int32_t>{2, 2, 0, 0, 3, 1, 1}, {{2, 0, H}, {3, 1, V}}},
        BufferCase{"CountBelowRecords", std::vector<int32_t>{1, 2, 0, 0, 3, 1, 1}, {{2, 0, H}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MinimaxTest, SearchRunsOnAnotherThreadAndStopIsAlwaysSent) {
  auto bridge = std::make_shared<Minimax>(4, 4, 2, 1);
  const auto thread = bridge->AiMove();
  ASSERT_TRUE(EndsWithin(thread));
  bridge->AiMoveStop();  // after the search has ended by itself

  const auto moves = FakeTsGame::CallsOf("TsGame_MyMove");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].handle, HandleOfLastNew());
  EXPECT_NE(moves[0].thread, std::this_thread::get_id());
  // The stop reaches the engine even though no search is left to end.
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_MyMoveStop").size(), 1u);
  // The test still holds the bridge, so the end of the search alone must not delete the engine.
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_Delete").empty());
}

TEST_F(MinimaxTest, StopEndsASearchThatWaitsForIt) {
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  auto bridge = std::make_shared<Minimax>(4, 4, 2, 1);
  const auto thread = bridge->AiMove();
  // A stop sent before the search begins is not kept, and this search would then wait on.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  EXPECT_TRUE(thread.IsRunning());
  bridge->AiMoveStop();  // returns without waiting for the search
  EXPECT_TRUE(EndsWithin(thread));
}

TEST_F(MinimaxTest, EngineOutlivesItsOwnerUntilTheSearchReturns) {
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  auto bridge = std::make_shared<Minimax>(4, 4, 2, 1);
  // Read before the reset, to show later that the engine deleted is the one that searched.
  void* handle = HandleOfLastNew();
  const auto thread = bridge->AiMove();
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  bridge.reset();  // the scene ends while the engine searches

  EXPECT_TRUE(thread.IsRunning());
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_Delete").empty());

  FakeTsGame::ReleaseSearches();
  ASSERT_TRUE(EndsWithin(thread));
  const auto deleted = FakeTsGame::CallsOf("TsGame_Delete");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].handle, handle);
  // The worker held the last reference, so the engine is deleted on the thread that ran the
  // search, after the search returned.
  EXPECT_EQ(deleted[0].thread, FakeTsGame::CallsOf("TsGame_MyMove")[0].thread);
}

TEST_F(MinimaxTest, SearchNeedsASharedBridge) {
  Minimax bridge(4, 4, 2, 1);
  EXPECT_THROW(bridge.AiMove(), std::logic_error);
  // The refusal comes before the engine is asked, so no search is left running on a bridge that
  // may go away.
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_MyMove").empty());
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
