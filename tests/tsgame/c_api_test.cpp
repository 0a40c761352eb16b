// The library's C functions as the game calls them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry.h"
#include "position_text.h"
#include "reference.h"
#include "rules.h"
#include "support.h"
#include "tsgame.h"

namespace TsGame::Testing {
namespace {

struct Record {
  int32_t s, t, direction;
};

// The published turn, read byte by byte as little-endian, the way the bridge reads it.
std::vector<Record> ReadTurn(const void* buffer) {
  auto word = [&](size_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(buffer) + offset;
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
  };
  std::vector<Record> records;
  const int32_t count = word(0);
  for (int32_t i = 0; i < count; ++i)
    records.push_back({word(4 + 12 * i), word(8 + 12 * i), word(12 + 12 * i)});
  return records;
}

std::vector<int> Lines(const Geometry& geometry, const std::vector<Record>& records) {
  std::vector<int> lines;
  for (const Record& r : records) lines.push_back(geometry.LineIndex(r.s, r.t, r.direction));
  return lines;
}

TEST(CApi, ExportsItsFunctionsByName) {
  void* library = dlopen(TSGAME_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"TsGame_New", "TsGame_AddLine", "TsGame_MyMove", "TsGame_MyMoveStop",
        "TsGame_GetLastSegments", "TsGame_Delete", "TsGame_LineValues", "TsGame_Control"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

// A whole game on 4 x 4 dots: the engine's turns are published, applied to its board, and optimal.
// The limit is far beyond the milliseconds a solve takes (a turn returns once solved), so that a
// stalled machine cannot cut a search short.
TEST(CApi, PlaysOptimalWholeTurnsAndPublishesThem) {
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  void* game = TsGame_New(4, 4, 20, 3600, 1);
  ASSERT_NE(game, nullptr);
  const void* before = TsGame_GetLastSegments(game);
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(ReadTurn(before).empty()) << "no turn yet";

  Position board = 0;
  std::mt19937_64 random(5);
  bool engineToMove = false;
  while (board != geometry.AllLines()) {
    if (engineToMove) {
      ASSERT_EQ(TsGame_MyMove(game), 1);
      const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
      ASSERT_EQ(TurnValue(geometry, values, board, turn), values(board));
      for (int line : turn) {
        board |= Position{1} << line;
        const LineName n = geometry.Name(line);
        EXPECT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 0) << "already on its board";
      }
    } else {
      // The human: a random line, repeated while it completes boxes.
      int won;
      do {
        std::vector<int> open;
        for (int l = 0; l < geometry.LineCount(); ++l)
          if (!(board >> l & 1)) open.push_back(l);
        const int line = open[random() % open.size()];
        won = Completes(geometry, board, line);
        board |= Position{1} << line;
        const LineName n = geometry.Name(line);
        ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 1);
      } while (won > 0 && board != geometry.AllLines());
    }
    engineToMove = !engineToMove;
  }
  EXPECT_EQ(TsGame_MyMove(game), 0) << "full board";
  EXPECT_TRUE(ReadTurn(TsGame_GetLastSegments(game)).empty());
  EXPECT_EQ(TsGame_Delete(game), 1);
}

struct BadLine {
  int32_t s, t, direction;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsRefusedAndChangesNothing) {
  void* game = TsGame_New(5, 5, 2, 1, 0);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(TsGame_AddLine(game, 2, 2, 0), 1);
  EXPECT_EQ(TsGame_AddLine(game, GetParam().s, GetParam().t, GetParam().direction), 0);
  // The board still has 39 open lines: draw them all, then the engine has nothing left to play.
  int added = 0;
  for (int32_t direction = 0; direction < 2; ++direction)
    for (int32_t t = 0; t < 5; ++t)
      for (int32_t s = 0; s < 5; ++s) added += TsGame_AddLine(game, s, t, direction);
  EXPECT_EQ(added, 39);
  EXPECT_EQ(TsGame_MyMove(game), 0);
  TsGame_Delete(game);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest,
                         // Among them the first column's horizontal lines and the first row's
                         // vertical ones, which an index computed without the check would take
                         // for a line of the row (column) before.
                         ::testing::Values(BadLine{2, 2, 0}, BadLine{0, 0, 0}, BadLine{0, 2, 0},
                                           BadLine{0, 4, 0}, BadLine{5, 0, 0}, BadLine{1, 5, 0},
                                           BadLine{0, 0, 1}, BadLine{2, 0, 1}, BadLine{4, 0, 1},
                                           BadLine{5, 1, 1}, BadLine{-1, 1, 1}, BadLine{1, 1, 2},
                                           BadLine{1, 1, -1}, BadLine{INT32_MAX, INT32_MIN, 0}));

TEST(CApi, NullAndUnknownHandlesAreRefused) {
  void* stale = TsGame_New(3, 3, 2, 1, 0);
  ASSERT_EQ(TsGame_Delete(stale), 1);
  int local = 0;
  for (void* handle : {static_cast<void*>(nullptr), stale, static_cast<void*>(&local),
                       reinterpret_cast<void*>(uintptr_t{1})}) {
    EXPECT_EQ(TsGame_AddLine(handle, 1, 0, 0), 0);
    EXPECT_EQ(TsGame_MyMove(handle), 0);
    EXPECT_EQ(TsGame_MyMoveStop(handle), 0);
    EXPECT_EQ(TsGame_GetLastSegments(handle), nullptr);
    EXPECT_EQ(TsGame_LineValues(handle, 10), nullptr);
    EXPECT_EQ(TsGame_Control(handle, 10), -1);
    EXPECT_EQ(TsGame_Delete(handle), 0);
  }
}

struct BadBoard {
  int32_t w, h;
};

class BadBoardTest : public ::testing::TestWithParam<BadBoard> {};

TEST_P(BadBoardTest, GivesNoEngine) {
  EXPECT_EQ(TsGame_New(GetParam().w, GetParam().h, 20, 1, 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boards, BadBoardTest,
                         ::testing::Values(BadBoard{1, 1}, BadBoard{0, 5}, BadBoard{5, -5},
                                           BadBoard{7, 7}, BadBoard{INT32_MAX, INT32_MAX},
                                           BadBoard{INT32_MIN, 2}));

// A search on its own thread (a turn, or with `values` the line values), and whether it has
// returned.
class Worker {
 public:
  explicit Worker(void* game, bool values = false)
      : _game(game), _thread([this, values] {
          _result = values ? TsGame_LineValues(_game, 3'600'000) != nullptr : TsGame_MyMove(_game);
          _returned.set_value();
        }) {}
  // A test that failed half-way still ends its search before it goes.
  ~Worker() {
    while (!Returned()) {
      TsGame_MyMoveStop(_game);
      std::this_thread::yield();
    }
    if (_thread.joinable()) _thread.join();
  }
  bool Returned() const {
    return _done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Whether it returns within `limit`; a search that ignored a stop runs to its own time limit,
  // far beyond any `limit` given here.
  bool ReturnsWithin(std::chrono::seconds limit) const {
    return _done.wait_for(limit) == std::future_status::ready;
  }
  // Whether the search is under way: its thread has spent `busy` of processor time in it before
  // it returned.
  bool SearchesFor(std::chrono::milliseconds busy) {
    return SpendsProcessorTime(_thread.native_handle(), busy, [this] { return Returned(); });
  }
  int32_t Result() {
    _thread.join();
    return _result;
  }

 private:
  void* _game;
  int32_t _result = -1;
  std::promise<void> _returned;
  std::future<void> _done = _returned.get_future();
  std::thread _thread;
};

// Stops until a stop is taken (a stop that comes before the search has begun is a stop while
// idle, answered 0 and forgotten); false when the search returned first.
bool StopUntilTaken(void* game, const Worker& worker) {
  while (!worker.Returned())
    if (TsGame_MyMoveStop(game) == 1) return true;
  return false;
}

// Waits until the search on `game` runs, seen from outside: a line is refused only while a search
// runs, and one sent before it begins goes onto the board the search starts from. The lines tried
// are in `probes`, in order; returns how many of them were taken, and the first refused is
// probes[that]. The pause between tries grows, so that however long the search takes to begin,
// only a few lines are drawn before it.
size_t WaitUntilSearching(void* game, const std::vector<Record>& probes) {
  auto pause = std::chrono::microseconds(50);
  for (size_t taken = 0; taken < probes.size(); ++taken) {
    const Record& r = probes[taken];
    if (TsGame_AddLine(game, r.s, r.t, r.direction) == 0) return taken;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(100'000));
  }
  ADD_FAILURE() << "no search began";
  return probes.size();
}

// Whether `turn` is one legal whole turn on `board`.
bool IsWholeTurn(const Geometry& geometry, Position board, const std::vector<int>& turn) {
  if (turn.empty()) return false;
  for (size_t i = 0; i < turn.size(); ++i) {
    if (turn[i] < 0 || (board >> turn[i] & 1)) return false;
    const int won = Completes(geometry, board, turn[i]);
    board |= Position{1} << turn[i];
    const bool last = i + 1 == turn.size();
    if (!last && won == 0) return false;
    if (last && won > 0 && board != geometry.AllLines()) return false;
  }
  return true;
}

Position With(Position board, const std::vector<int>& lines) {
  for (int line : lines) board |= Position{1} << line;
  return board;
}

struct ValueRecord {
  int32_t s, t, direction, low, high;
};

// The line values, read byte by byte as little-endian, the way the bridge reads them.
std::vector<ValueRecord> ReadValues(const void* buffer) {
  auto word = [&](size_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(buffer) + offset;
    return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                                uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
  };
  std::vector<ValueRecord> records;
  const int32_t count = word(0);
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = 4 + 20 * static_cast<size_t>(i);
    records.push_back({word(at), word(at + 4), word(at + 8), word(at + 12), word(at + 16)});
  }
  return records;
}

// Through a game on 4 x 4 dots, each position's open lines are given their reference values, in
// the engine's line order; asking changes neither the board nor the published turn.
TEST(CApi, LineValuesAreExactAndChangeNothing) {
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  void* game = TsGame_New(4, 4, 20, 5, 1);
  ASSERT_NE(game, nullptr);
  std::mt19937_64 random(9);
  Position board = 0;
  for (int drawn = 0; drawn < 8; ++drawn) {  // a few lines first: the empty board is slow here
    std::vector<int> open;
    for (int l = 0; l < geometry.LineCount(); ++l)
      if (!(board >> l & 1) && IsSafe(geometry, Sides(geometry, board), l)) open.push_back(l);
    const int line = open[random() % open.size()];
    const LineName n = geometry.Name(line);
    ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 1);
    board |= Position{1} << line;
  }
  bool engineToMove = true;
  while (true) {
    const auto lastTurn = ReadTurn(TsGame_GetLastSegments(game));
    const auto records = ReadValues(TsGame_LineValues(game, 60000));
    std::vector<int> open;
    for (int l = 0; l < geometry.LineCount(); ++l)
      if (!(board >> l & 1)) open.push_back(l);
    ASSERT_EQ(records.size(), open.size());
    for (size_t i = 0; i < open.size(); ++i) {
      const ValueRecord& r = records[i];
      ASSERT_EQ(geometry.LineIndex(r.s, r.t, r.direction), open[i]) << "engine line order";
      const Position next = board | Position{1} << open[i];
      const int won = Completes(geometry, board, open[i]);
      const int expected = won > 0 ? won + values(next) : -values(next);
      ASSERT_EQ(r.low, expected) << "line " << open[i] << " of " << board;
      ASSERT_EQ(r.high, expected) << "line " << open[i] << " of " << board;
    }
    EXPECT_EQ(ReadTurn(TsGame_GetLastSegments(game)).size(), lastTurn.size());
    if (board == geometry.AllLines()) break;
    if (engineToMove) {
      ASSERT_EQ(TsGame_MyMove(game), 1);
      for (int line : Lines(geometry, ReadTurn(TsGame_GetLastSegments(game))))
        board |= Position{1} << line;
    } else {
      // The opponent: the first open line, drawn through the engine like any other.
      const LineName n = geometry.Name(open[0]);
      ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 1) << "still open on its board";
      board |= Position{1} << open[0];
      if (Completes(geometry, board & ~(Position{1} << open[0]), open[0]) > 0) continue;
    }
    engineToMove = !engineToMove;
  }
  EXPECT_TRUE(ReadValues(TsGame_LineValues(game, 1)).empty()) << "a full board";
  TsGame_Delete(game);
}

// An engine whose searches run on the calling thread alone, so that a stop sent once the search
// is under way meets the search itself (not the readying of a table for threads).
void* NewOneThreadEngine(int32_t dots, int32_t maxDepth, int32_t timeLimit) {
  const ScopedEnvironment threads("TSGAME_THREADS", "1");
  return TsGame_New(dots, dots, maxDepth, timeLimit, 1);
}

// The lines of `text` drawn on `game`.
void Draw(void* game, const Geometry& geometry, const char* text) {
  const auto lines = ParseLines(geometry, text);
  ASSERT_TRUE(lines.has_value()) << text;
  for (int line : *lines) {
    const LineName n = geometry.Name(line);
    ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 1);
  }
}

// A stop sent once the analysis is a third of the way through (a third of the processor time the
// whole analysis of the position took on this build) ends it long before its limit, and every line
// keeps the bounds found: sound (the exact value of each line within them, of the parity of the
// boxes left), something learnt, and not yet everything.
// Control follows the lines told to the engine, for whichever side is to move, and changes
// nothing: on 3x3 dots the border leaves a loop of four the mover must open; opened, the loop is
// the receiver's to decline.
TEST(CApi, ControlSaysWhoWillOpenTheLongChains) {
  void* game = TsGame_New(3, 3, 20, 5, 1);
  ASSERT_NE(game, nullptr);
  const std::vector<Record> border = {{1, 0, 0}, {2, 0, 0}, {1, 2, 0}, {2, 2, 0},
                                      {0, 1, 1}, {0, 2, 1}, {2, 1, 1}};
  for (const Record& r : border) ASSERT_EQ(TsGame_AddLine(game, r.s, r.t, r.direction), 1);
  EXPECT_EQ(TsGame_Control(game, 1000), 1) << "one safe line left: the mover draws it";
  ASSERT_EQ(TsGame_AddLine(game, 2, 2, 1), 1);
  EXPECT_EQ(TsGame_Control(game, 1000), 0) << "the mover must open the loop";
  EXPECT_EQ(TsGame_Control(game, 1000), 0) << "asking changes nothing";
  ASSERT_EQ(TsGame_AddLine(game, 1, 1, 1), 1);
  EXPECT_EQ(TsGame_Control(game, 1000), 1) << "the loop handed over";
  TsGame_Delete(game);
}

TEST(CApi, StopEndsLineValuesWithTheBoundsFound) {
  constexpr const char* kOpening = "h4.0,h2.2,h3.3,h2.4,v3.1,v0.3,v0.4,v3.4";
  const Geometry geometry(5, 5);
  void* full = TsGame_New(5, 5, 20, 60, 1);
  Draw(full, geometry, kOpening);
  const auto before = CpuTime(pthread_self());
  const auto exact = ReadValues(TsGame_LineValues(full, 600'000));
  const auto third =
      std::chrono::duration_cast<std::chrono::milliseconds>(CpuTime(pthread_self()) - before) / 3;
  ASSERT_EQ(exact.size(), 32u);
  for (const ValueRecord& r : exact) ASSERT_EQ(r.low, r.high) << "the full analysis is exact";
  TsGame_Delete(full);

  void* game = TsGame_New(5, 5, 20, 60, 1);
  Draw(game, geometry, kOpening);
  const void* buffer = nullptr;
  std::atomic<bool> returned{false};
  std::promise<void> done;
  std::thread worker([&] {
    buffer = TsGame_LineValues(game, 600'000);
    returned = true;
    done.set_value();
  });
  ASSERT_TRUE(SpendsProcessorTime(worker.native_handle(), third, [&] { return returned.load(); }))
      << "the analysis ended by itself";
  ASSERT_EQ(TsGame_MyMoveStop(game), 1);
  if (done.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    EndWithFailure("a stopped analysis ran on");
  worker.join();
  ASSERT_NE(buffer, nullptr);
  const auto records = ReadValues(buffer);
  ASSERT_EQ(records.size(), exact.size());
  const int open = 16;  // boxes left: none is complete
  int learnt = 0, exactNow = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const ValueRecord& r = records[i];
    ASSERT_EQ(geometry.LineIndex(r.s, r.t, r.direction),
              geometry.LineIndex(exact[i].s, exact[i].t, exact[i].direction));
    EXPECT_LE(r.low, exact[i].low) << "line " << i;
    EXPECT_GE(r.high, exact[i].high) << "line " << i;
    EXPECT_EQ((r.low + open) % 2, 0);
    EXPECT_EQ((r.high + open) % 2, 0);
    learnt += r.low > -open || r.high < open;
    exactNow += r.low == r.high;
  }
  EXPECT_GT(learnt, 0) << "the bounds found were lost";
  EXPECT_LT(exactNow, static_cast<int>(records.size())) << "the stop was not taken";
  ASSERT_EQ(TsGame_AddLine(game, 1, 0, 0), 1) << "the board is as it was";
  TsGame_Delete(game);
}

// A stop from another thread, sent once the search is under way, ends it long before its limit
// with a whole legal turn; the same stop while no search runs leaves the next search alone.
TEST(CApi, StopFromAnotherThreadEndsTheSearchWithAWholeTurn) {
  void* game = NewOneThreadEngine(6, 20, 60);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(TsGame_MyMoveStop(game), 0) << "harmless while idle: nothing to stop";
  Worker worker(game);
  ASSERT_TRUE(worker.SearchesFor(std::chrono::milliseconds(50)))
      << "a search of 60 s returned by itself";
  ASSERT_EQ(TsGame_MyMoveStop(game), 1);
  EXPECT_TRUE(worker.ReturnsWithin(std::chrono::seconds(30)));
  EXPECT_EQ(worker.Result(), 1);
  const Geometry geometry(6, 6);
  const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
  ASSERT_EQ(turn.size(), 1u) << "a quiet line on the empty board";
  EXPECT_GE(turn[0], 0);
  TsGame_Delete(game);
}

// While a turn is searched its buffer is about to be replaced: the published turn is refused
// then, and given again once the turn has returned. Line values publish no turn: during them the
// last turn is given as usual.
TEST(CApi, TheLastTurnIsRefusedWhileATurnIsSearched) {
  const Geometry geometry(6, 6);
  void* game = TsGame_New(6, 6, 20, 60, 1);
  ASSERT_NE(TsGame_GetLastSegments(game), nullptr) << "the empty turn before any";
  {
    Worker worker(game);
    const std::vector<Record> probes = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                        {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}};
    ASSERT_LT(WaitUntilSearching(game, probes), probes.size());
    EXPECT_EQ(TsGame_GetLastSegments(game), nullptr);
    ASSERT_TRUE(StopUntilTaken(game, worker));
    EXPECT_EQ(worker.Result(), 1);
  }
  const void* published = TsGame_GetLastSegments(game);
  ASSERT_NE(published, nullptr);
  const auto turn = ReadTurn(published);
  ASSERT_FALSE(turn.empty());
  {
    Worker values(game, true);
    const std::vector<Record> probes = {{1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 5, 0}, {5, 5, 0},
                                        {5, 1, 1}, {5, 2, 1}, {5, 3, 1}, {5, 4, 1}, {5, 5, 1}};
    ASSERT_LT(WaitUntilSearching(game, probes), probes.size());
    const void* during = TsGame_GetLastSegments(game);
    ASSERT_NE(during, nullptr);
    EXPECT_EQ(ReadTurn(during).size(), turn.size());
    ASSERT_TRUE(StopUntilTaken(game, values));
    EXPECT_EQ(values.Result(), 1);
  }
  TsGame_Delete(game);
}

// The bytes of this process's memory in use now.
size_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Engines made at once share the process's table budget: eight engines of the 6x6 level without a
// depth limit, whose tables would take 256 MiB each as their first search on two threads readies
// them, keep within TSGAME_TABLE_MB=64 (their memory in use far below the 2 GiB of their tables),
// and every one still plays its turn (under the default budget they would hold 1 GiB).
TEST(CApi, ManyEnginesKeepToTheTableBudget) {
  const ScopedEnvironment budget("TSGAME_TABLE_MB", "64");
  const ScopedEnvironment threads("TSGAME_THREADS", "2");
  const Geometry geometry(6, 6);
  std::vector<void*> games;
  for (int i = 0; i < 8; ++i) {
    void* game = TsGame_New(6, 6, 20, 60, 1);
    ASSERT_NE(game, nullptr);
    games.push_back(game);
    // 50 of the 60 lines: the turn is solved at once, after the table is readied.
    for (int line = 0; line < 50; ++line) {
      const LineName n = geometry.Name(line);
      ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), 1);
    }
    ASSERT_EQ(TsGame_MyMove(game), 1) << "engine " << i;
    EXPECT_FALSE(ReadTurn(TsGame_GetLastSegments(game)).empty());
  }
  EXPECT_LT(ResidentBytes(), size_t{768} << 20);
  for (void* game : games) TsGame_Delete(game);
}

// Every stop answered 1 ends the search it found (a turn, or the line values every other round),
// wherever in the search's start it lands: just as the search begins (the stop is then sent in a
// tight loop from the moment the worker is started) or a little later. The searches have a
// day's limit, so a stop taken and then forgotten shows as a search that does not return within
// the bound below, which a stopped search (a few thousand nodes, milliseconds) meets by orders of
// magnitude even on a machine stalled for minutes.
TEST(CApi, EveryStopAnsweredOneEndsItsSearch) {
  constexpr int kRounds = 300;
  constexpr int kRoundsPerGame = 20;
  const Geometry geometry(6, 6);
  void* game = nullptr;
  Position board = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round % kRoundsPerGame == 0) {
      if (game) TsGame_Delete(game);
      game = TsGame_New(6, 6, 20, 86400, 1);
      ASSERT_NE(game, nullptr);
      board = 0;
    }
    const bool values = round % 2 == 1;
    Worker worker(game, values);
    // Later stops in some rounds: a spin of a varying length, no sleep.
    std::atomic<int> spin{0};
    while (spin.fetch_add(1, std::memory_order_relaxed) < (round / 2 % 4) * 2000) {
    }
    ASSERT_TRUE(StopUntilTaken(game, worker)) << "a search of a day returned by itself";
    ASSERT_TRUE(worker.ReturnsWithin(std::chrono::minutes(5))) << "a stop answered 1 was lost";
    ASSERT_EQ(worker.Result(), 1);
    if (values) continue;  // the line values change nothing
    const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
    ASSERT_TRUE(IsWholeTurn(geometry, board, turn));
    board = With(board, turn);
  }
  TsGame_Delete(game);
}

// A line and a search started at the same moment on one handle, a few thousand times: the search
// is never refused (it waits for a line being applied), and the line is refused only when it
// came while the search ran; the turn is legal on the board with the line when the line was
// taken before it, and on the board without it otherwise.
TEST(CApi, ALineAndASearchStartedTogetherAreOrdered) {
  constexpr int kRounds = 3000;
  const Geometry geometry(5, 5);
  std::atomic<int> go{0};
  std::atomic<int> searched{0};
  std::atomic<int32_t> result{-1};
  std::atomic<bool> quit{false};
  void* game = nullptr;
  // A wait for the other thread: a hot spin first, so that both calls start within a few
  // hundred nanoseconds of each other, then yielding, so that the other thread runs on one core.
  auto Pause = [](int& spins) {
    if (++spins > 2000) std::this_thread::yield();
  };
  std::thread searcher([&] {
    for (int round = 1;; ++round) {
      int spins = 0;
      while (go.load() < round && !quit.load()) Pause(spins);
      if (quit.load()) return;
      result = TsGame_MyMove(game);
      searched = round;
    }
  });
  Position board = 0;
  std::mt19937_64 random(12);
  int refused = 0;
  for (int round = 1; round <= kRounds; ++round) {
    // At least three lines open: with the line sent, the board is never full for the search.
    if (!game || std::popcount(geometry.AllLines() & ~board) < 3) {
      if (game) TsGame_Delete(game);
      game = TsGame_New(5, 5, 2, 1, 1);
      ASSERT_NE(game, nullptr);
      board = 0;
    }
    std::vector<int> open;
    for (int l = 0; l < geometry.LineCount(); ++l)
      if (!(board >> l & 1)) open.push_back(l);
    const int line = open[random() % open.size()];
    const LineName n = geometry.Name(line);
    go = round;
    const int32_t added = TsGame_AddLine(game, n.s, n.t, n.direction);
    for (int spins = 0; searched.load() < round;) Pause(spins);
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(result.load(), 1) << "a search refused on a board with open lines";
    const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
    const Position withLine = board | Position{1} << line;
    if (added == 1) {
      const bool lineFirst = IsWholeTurn(geometry, withLine, turn);
      const bool lineLast = IsWholeTurn(geometry, board, turn) &&
                            std::find(turn.begin(), turn.end(), line) == turn.end();
      ASSERT_TRUE(lineFirst || lineLast);
      board = With(withLine, turn);
    } else {
      ++refused;
      ASSERT_TRUE(IsWholeTurn(geometry, board, turn));
      board = With(board, turn);
      // Refused, so not drawn: open unless the engine drew it itself.
      ASSERT_EQ(TsGame_AddLine(game, n.s, n.t, n.direction), board >> line & 1 ? 0 : 1);
      board |= Position{1} << line;
    }
  }
  quit = true;
  searcher.join();
  TsGame_Delete(game);
  RecordProperty("refused", refused);  // how often the line met the search running
}

// A line or a second search sent while a search runs is refused and changes nothing; the lines
// sent before it began are on the board it searched.
TEST(CApi, CallsDuringASearchAreRefused) {
  const Geometry geometry(6, 6);
  void* game = TsGame_New(6, 6, 20, 60, 1);
  const std::vector<Record> probes = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                      {1, 5, 0}, {2, 5, 0}, {3, 5, 0}, {4, 5, 0}, {5, 5, 0}};
  Worker worker(game);
  const size_t taken = WaitUntilSearching(game, probes);
  ASSERT_LT(taken, probes.size());
  EXPECT_EQ(TsGame_MyMove(game), 0);
  ASSERT_TRUE(StopUntilTaken(game, worker));
  EXPECT_EQ(worker.Result(), 1);
  Position board = 0;
  for (size_t i = 0; i < taken; ++i)
    board |= Position{1} << geometry.LineIndex(probes[i].s, probes[i].t, probes[i].direction);
  const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
  ASSERT_TRUE(IsWholeTurn(geometry, board, turn)) << "searched with the lines taken before it";
  // The line refused before is open unless the engine drew it itself.
  const Record& refused = probes[taken];
  const int line = geometry.LineIndex(refused.s, refused.t, refused.direction);
  EXPECT_EQ(TsGame_AddLine(game, refused.s, refused.t, refused.direction),
            With(board, turn) >> line & 1 ? 0 : 1);
  TsGame_Delete(game);
}

// A game abandoned mid-search does not disturb a new one; both end cleanly.
TEST(CApi, InstancesAreIndependent) {
  void* abandoned = TsGame_New(6, 6, 20, 60, 1);
  Worker worker(abandoned);
  const Geometry geometry(3, 3);
  const ReferenceValues values(ReferenceFor(3, 3), geometry);
  void* game = TsGame_New(3, 3, 20, 1, 1);
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(TsGame_AddLine(game, 1, 1, 0), 1);
  ASSERT_EQ(TsGame_MyMove(game), 1);
  const Position board = Position{1} << geometry.LineIndex(1, 1, 0);
  const auto turn = Lines(geometry, ReadTurn(TsGame_GetLastSegments(game)));
  EXPECT_EQ(TurnValue(geometry, values, board, turn), values(board));
  EXPECT_EQ(TsGame_Delete(game), 1);
  EXPECT_TRUE(StopUntilTaken(abandoned, worker));
  EXPECT_EQ(worker.Result(), 1);
  EXPECT_EQ(TsGame_Delete(abandoned), 1);
}

// A game may quit while a search it abandoned still runs on a detached thread: the calls that
// thread goes on making must not meet a registry the exit handlers have already destroyed.
TEST(CApi, TheProcessMayExitWhileADetachedThreadStillCalls) {
  EXPECT_EXIT(
      {
        void* game = TsGame_New(6, 6, 20, 60, 1);
        static std::atomic<bool> calling{false};
        std::thread([game] {
          for (;;) {
            TsGame_GetLastSegments(game);
            calling = true;
          }
        }).detach();
        // Exits once the thread calls in (a minute at most).
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!calling && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace TsGame::Testing
