// The engine's C functions under calls the game never makes on purpose: handles that are gone
// or made up among many real ones, a delete while a search runs, and engines made, played and
// deleted on several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "tsgame.h"

namespace Corvanta::Tessellon::Testing {
namespace {

int32_t TurnLength(const void* buffer) {
  int32_t count = -1;
  if (buffer) std::memcpy(&count, buffer, sizeof count);
  return count;
}

void ExpectRefused(void* handle) {
  EXPECT_EQ(TsGame_AddLine(handle, 1, 0, 0), 0);
  EXPECT_EQ(TsGame_MyMove(handle), 0);
  EXPECT_EQ(TsGame_MyMoveStop(handle), 0);
  EXPECT_EQ(TsGame_GetLastSegments(handle), nullptr);
  EXPECT_EQ(TsGame_Delete(handle), 0);
}

// Handles are never handed out twice, and numbers next to real ones are not taken for them.
TEST(EngineHandlesTest, DeletedAndNeighbouringHandlesAreRefusedAmongLiveOnes) {
  std::vector<void*> deleted;
  for (int i = 0; i < 500; ++i) {
    void* handle = TsGame_New(4, 4, 2, 1, 0);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(TsGame_Delete(handle), 1);
    deleted.push_back(handle);
  }
  void* live = TsGame_New(4, 4, 2, 1, 0);
  ASSERT_NE(live, nullptr);
  for (void* handle : deleted) ASSERT_NE(handle, live);
  const auto value = reinterpret_cast<uintptr_t>(live);
  for (uintptr_t near : {value + 1, value - 1, value + 16, value ^ 0x7, value << 1})
    ExpectRefused(reinterpret_cast<void*>(near));
  for (void* handle : {deleted.front(), deleted.back()}) ExpectRefused(handle);
  EXPECT_EQ(TsGame_AddLine(live, 1, 0, 0), 1) << "the live engine is untouched";
  EXPECT_EQ(TsGame_Delete(live), 1);
}

// Against the rules of use, but it must not crash or leak: the search returns, and the handle
// is gone from the moment of the delete.
TEST(EngineHandlesTest, ADeleteWhileASearchRunsEndsTheSearchAndRefusesTheHandle) {
  void* game = TsGame_New(6, 6, 20, 60, 1);
  ASSERT_NE(game, nullptr);
  int32_t result = -1;
  std::thread worker([&] { result = TsGame_MyMove(game); });
  // Until the search runs: a line is refused only then (one taken before is on its board). The
  // pause between tries grows, so only a few lines are drawn however late the search begins.
  auto pause = std::chrono::microseconds(50);
  for (int32_t line = 0; TsGame_AddLine(game, 1 + line % 5, line / 5, 0) == 1; ++line) {
    if (line == 29) {
      ADD_FAILURE() << "no search began";
      break;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(100'000));
  }
  EXPECT_EQ(TsGame_Delete(game), 1);
  ExpectRefused(game);
  worker.join();  // a search of 60 s would hang here if the delete did not stop it
  EXPECT_EQ(result, 1);
  ExpectRefused(game);
}

// Engines of different games on their own threads share nothing: each plays its whole game.
TEST(EngineHandlesTest, EnginesOnSeveralThreadsPlayTheirGamesIndependently) {
  constexpr int kThreads = 4;
  std::vector<int> linesPlayed(kThreads, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([i, &linesPlayed] {
      for (int game = 0; game < 3; ++game) {
        void* handle = TsGame_New(3 + i % 2, 3, 2, 1, i % 2);
        if (!handle) return;
        // The engine plays every turn: its lines fill the whole board.
        while (TsGame_MyMove(handle) == 1)
          linesPlayed[i] += TurnLength(TsGame_GetLastSegments(handle));
        EXPECT_EQ(TurnLength(TsGame_GetLastSegments(handle)), 0) << "a full board: an empty turn";
        EXPECT_EQ(TsGame_Delete(handle), 1);
      }
    });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    const int w = 3 + i % 2, h = 3;
    EXPECT_EQ(linesPlayed[i], 3 * ((w - 1) * h + w * (h - 1))) << "thread " << i;
  }
}

// Limits far beyond any game's (found by the fuzz target: a limit of years overflowed the
// share of the time left to one choice, which the sanitizer build reports).
class EngineLimitTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(EngineLimitTest, AnyTimeLimitGivesAWholeTurn) {
  void* game = TsGame_New(3, 3, 2, GetParam(), 0);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(TsGame_AddLine(game, 1, 0, 0), 1);
  EXPECT_EQ(TsGame_MyMove(game), 1);
  EXPECT_EQ(TurnLength(TsGame_GetLastSegments(game)), 1) << "one quiet line on a near-empty board";
  EXPECT_EQ(TsGame_Delete(game), 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, EngineLimitTest,
                         ::testing::Values(INT32_MIN, -1, 0, 1, 1'400'000'000, INT32_MAX));

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
