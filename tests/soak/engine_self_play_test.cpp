// The engine plays whole games against itself through its C functions, at every level on every
// board size the game offers: two engines, each told the other's lines, each turn stopped from
// another thread after a few milliseconds as the game's computer turn does. Every turn is a
// legal whole turn, the other engine takes each of its lines, and the game ends with every box
// won and a full board that gives an empty turn.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "soak_counts.h"
#include "tsgame.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using Line = std::tuple<int32_t, int32_t, int32_t>;  // s, t, direction

// The board of n x n dots, beside the engines.
struct Board {
  int32_t n;
  std::set<Line> drawn;

  int32_t LineCount() const { return 2 * n * (n - 1); }
  bool Full() const { return static_cast<int32_t>(drawn.size()) == LineCount(); }
  bool OnBoard(const Line& l) const {
    auto [s, t, d] = l;
    if (d == 0) return s >= 1 && s < n && t >= 0 && t < n;
    return d == 1 && s >= 0 && s < n && t >= 1 && t < n;
  }
  bool Closed(int32_t i, int32_t j) const {
    if (i < 0 || j < 0 || i > n - 2 || j > n - 2) return false;
    return drawn.count({i + 1, j, 0}) && drawn.count({i + 1, j + 1, 0}) &&
           drawn.count({i, j + 1, 1}) && drawn.count({i + 1, j + 1, 1});
  }
  // Draws `l` and gives the boxes it completes.
  int Draw(const Line& l) {
    drawn.insert(l);
    auto [s, t, d] = l;
    return d == 0 ? Closed(s - 1, t - 1) + Closed(s - 1, t)
                  : Closed(s - 1, t - 1) + Closed(s, t - 1);
  }
  std::vector<Line> Open() const {
    std::vector<Line> open;
    for (int32_t d = 0; d < 2; ++d)
      for (int32_t t = 0; t < n; ++t)
        for (int32_t s = 0; s < n; ++s)
          if (OnBoard({s, t, d}) && !drawn.count({s, t, d})) open.emplace_back(s, t, d);
    return open;
  }
};

std::vector<Line> ReadTurn(const void* buffer) {
  int32_t count = 0;
  std::memcpy(&count, buffer, sizeof count);
  std::vector<Line> turn;
  for (int32_t i = 0; i < count; ++i) {
    int32_t record[3];
    std::memcpy(record, static_cast<const char*>(buffer) + 4 + 12 * i, sizeof record);
    turn.emplace_back(record[0], record[1], record[2]);
  }
  return turn;
}

// Runs one search of `handle` on a worker thread, stopped after `stopAfter` unless it returns
// first; the search's result.
int32_t StoppedSearch(void* handle, std::chrono::milliseconds stopAfter) {
  std::mutex mutex;
  std::condition_variable returned;
  bool done = false;
  int32_t result = -1;
  std::thread worker([&] {
    const int32_t r = TsGame_MyMove(handle);
    std::lock_guard lock(mutex);
    result = r;
    done = true;
    returned.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    // A stop that comes before the search has begun is answered 0 and forgotten: send it until
    // one is taken or the search has returned.
    bool stopped = returned.wait_for(lock, stopAfter, [&] { return done; });
    while (!stopped) {
      lock.unlock();
      stopped = TsGame_MyMoveStop(handle) == 1;
      lock.lock();
      stopped =
          stopped || returned.wait_for(lock, std::chrono::milliseconds(1), [&] { return done; });
    }
  }
  worker.join();
  return result;
}

struct Level {
  const char* name;
  int32_t depth;
};

struct SelfPlayCase {
  Level level;
  int32_t n;
};

class EngineSelfPlaySoak : public ::testing::TestWithParam<SelfPlayCase> {};

TEST_P(EngineSelfPlaySoak, WholeGamesEndWithEveryBoxWon) {
  const auto [level, n] = GetParam();
  const int games = SoakCount("TESSELLON_SOAK_GAMES", 2);
  const std::chrono::milliseconds stopAfter(SoakCount("TESSELLON_SOAK_STOP_MS", 10));
  const int threadsBefore = BaselineThreadCount();
  std::mt19937 random(static_cast<unsigned>(n * 100 + level.depth));

  for (int game = 0; game < games; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    void* engines[2] = {TsGame_New(n, n, level.depth, 1, level.depth > 4),
                        TsGame_New(n, n, level.depth, 1, level.depth > 4)};
    ASSERT_NE(engines[0], nullptr);
    ASSERT_NE(engines[1], nullptr);
    Board board{n, {}};
    // Up to three random lines first (too few to close a box), so that the games differ.
    for (int opening = random() % 4; opening > 0; --opening) {
      const std::vector<Line> open = board.Open();
      const Line l = open[random() % open.size()];
      board.Draw(l);
      for (void* e : engines)
        ASSERT_EQ(TsGame_AddLine(e, std::get<0>(l), std::get<1>(l), std::get<2>(l)), 1);
    }
    int scores[2] = {0, 0};
    int mover = game % 2;
    while (!board.Full()) {
      ASSERT_EQ(StoppedSearch(engines[mover], stopAfter), 1);
      const std::vector<Line> turn = ReadTurn(TsGame_GetLastSegments(engines[mover]));
      ASSERT_FALSE(turn.empty());
      for (size_t i = 0; i < turn.size(); ++i) {
        const Line& l = turn[i];
        ASSERT_TRUE(board.OnBoard(l) && !board.drawn.count(l)) << "line " << i << " of a turn";
        const int won = board.Draw(l);
        scores[mover] += won;
        const bool last = i + 1 == turn.size();
        if (!last) {
          ASSERT_GT(won, 0) << "a turn goes on only after a box";
        } else if (!board.Full()) {
          ASSERT_EQ(won, 0) << "a turn ends after a box";
        }
        ASSERT_EQ(
            TsGame_AddLine(engines[1 - mover], std::get<0>(l), std::get<1>(l), std::get<2>(l)), 1);
        ASSERT_EQ(TsGame_AddLine(engines[mover], std::get<0>(l), std::get<1>(l), std::get<2>(l)), 0)
            << "already on the mover's board";
      }
      mover = 1 - mover;
    }
    EXPECT_EQ(scores[0] + scores[1], (n - 1) * (n - 1));
    for (void* e : engines) {
      EXPECT_EQ(TsGame_MyMove(e), 0);
      EXPECT_TRUE(ReadTurn(TsGame_GetLastSegments(e)).empty());
      EXPECT_EQ(TsGame_Delete(e), 1);
    }
  }
  EXPECT_EQ(WaitForThreads(threadsBefore, 5), threadsBefore) << "a search thread outlived its game";
}

constexpr Level kLevels[] = {{"Easy", 2}, {"Medium", 10}, {"Hard", 20}};

std::vector<SelfPlayCase> AllCases() {
  std::vector<SelfPlayCase> cases;
  for (const Level& level : kLevels)
    for (int32_t n : {4, 5, 6}) cases.push_back({level, n});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, EngineSelfPlaySoak, ::testing::ValuesIn(AllCases()),
                         [](const auto& tc) {
                           return std::string(tc.param.level.name) + "_" +
                                  std::to_string(tc.param.n) + "dots";
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
