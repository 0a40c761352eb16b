// The engine's values and whole turns against the exhaustive reference.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

#include "engine.h"
#include "position_text.h"
#include "reference.h"
#include "rules.h"
#include "search.h"
#include "support.h"

namespace TsGame::Testing {
namespace {

struct EmptyBoard {
  int dots;
  int value;
};

class EmptyBoardTest : public ::testing::TestWithParam<EmptyBoard> {};

TEST_P(EmptyBoardTest, HasTheKnownValue) {
  const Geometry geometry(GetParam().dots, GetParam().dots);
  Searcher searcher(geometry, size_t{16} << 20);
  EXPECT_EQ(searcher.Solve(0), GetParam().value);
  EXPECT_EQ(ReferenceFor(GetParam().dots, GetParam().dots).ValueOfOwn(0), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Boards, EmptyBoardTest,
                         ::testing::Values(EmptyBoard{2, -1}, EmptyBoard{3, 2}, EmptyBoard{4, -3}),
                         [](const auto& tc) { return std::to_string(tc.param.dots) + "dots"; });

// Rectangular boards, as `tsgame solve --dots WxH` builds them: the empty board and every first
// line valued as the reference values them.
TEST(EmptyBoard, RectanglesAndTheirFirstLinesHaveTheReferenceValues) {
  for (const auto& [w, h] : {std::pair{2, 5}, std::pair{5, 2}, std::pair{3, 4}, std::pair{4, 3},
                             std::pair{3, 5}, std::pair{5, 3}}) {
    const Geometry geometry(w, h);
    const ReferenceValues values(ReferenceFor(w, h), geometry);
    EngineOptions options;
    options.width = w;
    options.height = h;
    options.timeLimitSeconds = 0;
    auto engine = Engine::Create(options);
    ASSERT_NE(engine, nullptr) << w << "x" << h;
    EXPECT_EQ(engine->Search().Solve(0), values(0)) << w << "x" << h;
    for (int line = 0; line < geometry.LineCount(); ++line)
      EXPECT_EQ(engine->Search().Solve(Bit(line)), values(Bit(line)))
          << w << "x" << h << " line " << FormatLine(geometry, line);
  }
}

// On 4 x 4 dots every first line loses by three.
TEST(EmptyBoard, EveryFirstLineOnFourDotsIsWorthMinusThree) {
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  Searcher searcher(geometry, size_t{16} << 20);
  for (int line = 0; line < geometry.LineCount(); ++line) {
    const Position after = Position{1} << line;
    EXPECT_EQ(values(after), 3) << "line " << line;
    EXPECT_EQ(searcher.Solve(after), 3) << "line " << line;
  }
}

struct RandomCase {
  int width, height;
  int positions;
  int fewest;  // lines drawn at least
  size_t tableBytes;
  int threads = 1;  // searching the one table
};

std::string Name(const ::testing::TestParamInfo<RandomCase>& tc) {
  std::string name = std::to_string(tc.param.width) + "x" + std::to_string(tc.param.height) + "_" +
                     std::to_string(tc.param.tableBytes >> 10) + "KiB";
  if (tc.param.threads > 1) name += "_threads" + std::to_string(tc.param.threads);
  return name;
}

class RandomPositionTest : public ::testing::TestWithParam<RandomCase> {
 protected:
  RandomPositionTest()
      : geometry(GetParam().width, GetParam().height),
        values(ReferenceFor(GetParam().width, GetParam().height), geometry),
        positions(RandomPositions(geometry, GetParam().positions, GetParam().fewest, 7)) {}
  Geometry geometry;
  ReferenceValues values;
  std::vector<Position> positions;
};

// One searcher for all positions, so entries left by one solve serve the next ones; a tiny table
// forces replacements.
TEST_P(RandomPositionTest, SolveGivesTheExactValue) {
  Searcher searcher(geometry, GetParam().tableBytes);
  searcher.SetThreads(GetParam().threads);
  for (Position p : positions) ASSERT_EQ(searcher.Solve(p), values(p)) << "position " << p;
}

// Within a window the value where it lies inside; outside, a true bound beyond the window's edge:
// windows on every side of the value, one searcher for all (entries of one window serve the next).
TEST_P(RandomPositionTest, SolveWithinAWindowGivesTheValueInsideAndABoundOutside) {
  Searcher searcher(geometry, GetParam().tableBytes);
  searcher.SetThreads(GetParam().threads);
  // Fewer with threads: each solve starts them anew.
  const size_t step = GetParam().threads > 1 ? 20 : 3;
  for (size_t i = 0; i < positions.size(); i += step) {
    const Position p = positions[i];
    const int value = values(p);
    for (int offset : {-3, -2, -1, 0, 1, 2, 3}) {
      const int edge = value + offset;
      const auto above = searcher.Solve(p, edge, Searcher::kNoCeiling);
      ASSERT_TRUE(above);
      if (value > edge)
        ASSERT_EQ(*above, value) << "position " << p << " floor " << edge;
      else
        ASSERT_TRUE(*above <= edge && *above >= value)
            << "position " << p << " floor " << edge << ": " << *above << " for " << value;
      const auto below = searcher.Solve(p, Searcher::kNoFloor, edge);
      ASSERT_TRUE(below);
      if (value < edge)
        ASSERT_EQ(*below, value) << "position " << p << " ceiling " << edge;
      else
        ASSERT_TRUE(*below >= edge && *below <= value)
            << "position " << p << " ceiling " << edge << ": " << *below << " for " << value;
    }
  }
}

TEST_P(RandomPositionTest, EveryWholeTurnIsOptimal) {
  EngineOptions options;
  options.width = GetParam().width;
  options.height = GetParam().height;
  options.timeLimitSeconds = 0;
  options.tableBytes = GetParam().tableBytes;
  options.threads = GetParam().threads;
  auto engine = Engine::Create(options);
  ASSERT_EQ(engine->Search().Threads(), GetParam().threads);
  for (Position p : positions) {
    engine->SetLines(p);
    ASSERT_TRUE(engine->MyMove());
    ASSERT_EQ(TurnValue(geometry, values, p, engine->LastTurn()), values(p)) << "position " << p;
    ASSERT_EQ(engine->Lines(), [&] {
      Position after = p;
      for (int line : engine->LastTurn()) after |= Position{1} << line;
      return after;
    }()) << "the turn is applied to the engine's own board";
  }
}

// Depth-limited levels never search exactly, but their turns are always whole and legal.
TEST_P(RandomPositionTest, LimitedDepthTurnsAreLegal) {
  for (const auto& [depth, doubleCross] : {std::pair{2, false}, std::pair{10, true}}) {
    EngineOptions options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.maxDepth = depth;
    options.doubleCross = doubleCross;
    options.timeLimitSeconds = 0;
    options.tableBytes = GetParam().tableBytes;
    auto engine = Engine::Create(options);
    for (size_t i = 0; i < positions.size(); i += 4) {
      engine->SetLines(positions[i]);
      ASSERT_TRUE(engine->MyMove());
      ASSERT_NE(TurnValue(geometry, values, positions[i], engine->LastTurn()), -1000)
          << "depth " << depth << " position " << positions[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, RandomPositionTest,
                         ::testing::Values(RandomCase{3, 3, 3000, 0, size_t{1} << 20},
                                           RandomCase{3, 4, 3000, 0, size_t{1} << 20},
                                           // Rectangles either way round, as the tool solves.
                                           RandomCase{4, 3, 1000, 0, size_t{1} << 20},
                                           RandomCase{2, 5, 1000, 0, size_t{1} << 20},
                                           RandomCase{5, 3, 1000, 2, size_t{1} << 20},
                                           RandomCase{4, 4, 3000, 6, size_t{16} << 20},
                                           RandomCase{4, 4, 1000, 8, size_t{4} << 10},
                                           // Several threads over one table, a tiny one too, so
                                           // that they meet in the same buckets.
                                           RandomCase{3, 4, 1000, 0, size_t{1} << 20, 2},
                                           RandomCase{4, 4, 1000, 6, size_t{16} << 20, 2},
                                           RandomCase{3, 4, 1000, 0, size_t{1} << 20, 4},
                                           RandomCase{4, 4, 1000, 6, size_t{16} << 20, 4},
                                           RandomCase{4, 4, 500, 8, size_t{4} << 10, 4},
                                           // Few lines drawn: the threads share out the lines
                                           // of the positions near the start.
                                           RandomCase{4, 4, 300, 0, size_t{8} << 20, 4},
                                           RandomCase{4, 4, 300, 0, size_t{64} << 10, 2}),
                         Name);

// Only the exact searches of boards over 40 lines outgrow the usual table.
TEST(EngineOptions, DefaultTableIsLargerOnlyForTheLevelWithoutDepthLimitOnLargeBoards) {
  struct Case {
    int width, height, maxDepth;
    size_t bytes;
  };
  for (const Case& c : {Case{6, 6, kUnlimitedFromDepth, kLargeExactTableBytes},
                        Case{6, 6, 40, kLargeExactTableBytes}, Case{6, 6, 10, kDefaultTableBytes},
                        Case{5, 5, kUnlimitedFromDepth, kDefaultTableBytes},
                        Case{5, 6, kUnlimitedFromDepth, kLargeExactTableBytes},
                        Case{4, 4, kUnlimitedFromDepth, kDefaultTableBytes}})
    EXPECT_EQ(DefaultTableBytes(Geometry(c.width, c.height), c.maxDepth), c.bytes)
        << c.width << "x" << c.height << " depth " << c.maxDepth;
}

// Without the double-cross the engine takes every box it can before its last line.
TEST(EasyLevel, TakesEveryBoxAndNeverDeclines) {
  const Geometry geometry(4, 4);
  EngineOptions options;
  options.width = options.height = 4;
  options.maxDepth = 2;
  options.doubleCross = false;
  options.timeLimitSeconds = 0;
  auto engine = Engine::Create(options);
  int withBoxes = 0;
  for (Position p : RandomPositions(geometry, 2000, 4, 11)) {
    if (AnyCapture(geometry, Sides(geometry, p), p) < 0) continue;
    ++withBoxes;
    engine->SetLines(p);
    ASSERT_TRUE(engine->MyMove());
    Position before_last = p;
    const auto& turn = engine->LastTurn();
    for (size_t i = 0; i + 1 < turn.size(); ++i) before_last |= Position{1} << turn[i];
    if (engine->Lines() == geometry.AllLines()) continue;
    EXPECT_LT(AnyCapture(geometry, Sides(geometry, before_last), before_last), 0)
        << "a box was left to take in position " << p;
  }
  EXPECT_GT(withBoxes, 100);
}

// Whenever the clock cuts a choice short (here after 0 to 2 ms, on one thread and on four), the
// choice is an open line, and one marked exact is a best line with the exact value: neither a
// deepening cut off mid-iteration nor an exact search cut off mid-test may leave a wrong answer.
TEST(Search, ChoicesCutShortAreSound) {
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  const std::vector<Position> positions = RandomPositions(geometry, 300, 0, 11);
  for (int threads : {1, 4}) {
    Searcher searcher(geometry, size_t{1} << 20);
    searcher.SetThreads(threads);
    for (size_t i = 0; i < positions.size(); ++i) {
      const Position p = positions[i];
      const auto now = Clock::now();
      const auto hard = now + std::chrono::microseconds(500 * (i % 5));
      const Choice choice = searcher.Choose(p, kUnlimited, now + (hard - now) / 2, hard);
      ASSERT_GE(choice.line, 0) << "position " << p;
      ASSERT_FALSE(p >> choice.line & 1) << "position " << p;
      if (!choice.exact) continue;
      const Position after = p | Position{1} << choice.line;
      const int won = Completes(geometry, Sides(geometry, p), choice.line);
      EXPECT_EQ(choice.value, values(p)) << "position " << p;
      EXPECT_EQ(won > 0 ? won + values(after) : -values(after), values(p)) << "position " << p;
    }
  }
}

// A stop requested before the search still leaves a line to play.
TEST(Search, StopReturnsAQuickChoice) {
  const Geometry geometry(6, 6);
  Searcher searcher(geometry, size_t{1} << 20);
  searcher.Stop();
  const auto now = Clock::now();
  const Choice choice = searcher.Choose(0, kUnlimited, now, now + std::chrono::hours(1));
  EXPECT_GE(choice.line, 0);
  EXPECT_FALSE(choice.exact);
}

// Several threads: the table is readied for them at the first search, and a stop that came before
// it is answered there (nothing solved, a quick line to play); cleared, the next search gives one
// thread's value.
TEST(Search, AStopBeforeTheFirstThreadedSearchIsAnswered) {
  const Geometry geometry(4, 4);
  Searcher searcher(geometry, size_t{8} << 20);
  searcher.SetThreads(4);
  searcher.Stop();
  EXPECT_EQ(searcher.Solve(0), std::nullopt);
  const auto now = Clock::now();
  const Choice choice = searcher.Choose(0, kUnlimited, now, now + std::chrono::hours(1));
  EXPECT_GE(choice.line, 0);
  EXPECT_FALSE(choice.exact);
  searcher.ClearStop();
  Searcher alone(geometry, size_t{8} << 20);
  EXPECT_EQ(searcher.Solve(0), alone.Solve(0));
}

// A stop sent once the search is under way ends every thread of a search far from done: the solve
// gives up and returns. (The table is readied for the threads first, so the stop meets the
// search itself.)
TEST(Search, StopEndsEveryThread) {
  const Geometry geometry(6, 6);
  Searcher searcher(geometry, size_t{16} << 20);
  searcher.SetThreads(4);
  searcher.PrepareThreads();
  std::optional<int> value = 0;
  std::atomic<bool> returned{false};
  std::promise<void> done;
  std::thread solver([&] {
    value = searcher.Solve(0);
    returned = true;
    done.set_value();
  });
  ASSERT_TRUE(SpendsProcessorTime(solver.native_handle(), std::chrono::milliseconds(50), [&] {
    return returned.load();
  })) << "the solve of an empty 6x6 board returned by itself";
  searcher.Stop();
  if (done.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready)
    EndWithFailure("a stopped solve ran on");
  solver.join();
  EXPECT_EQ(value, std::nullopt);
}

// Every table of the process within a budget of a few pages: the tables cannot grow, their
// entries replace each other all the time, and every value is still exact, on one thread and on
// four sharing one table.
TEST(Search, ATableHeldSmallByTheBudgetStillGivesExactValues) {
  struct Restore {
    size_t budget = TableBudget();
    ~Restore() { SetTableBudget(budget); }
  } restore;
  SetTableBudget(TableBytesHeld() + (size_t{16} << 10));
  const Geometry geometry(4, 4);
  const ReferenceValues values(ReferenceFor(4, 4), geometry);
  for (int threads : {1, 4}) {
    Searcher searcher(geometry, size_t{16} << 20);
    searcher.SetThreads(threads);
    searcher.PrepareThreads();
    for (Position p : RandomPositions(geometry, 100, 6, 21))
      ASSERT_EQ(searcher.Solve(p), values(p)) << "position " << p << ", threads " << threads;
    EXPECT_LE(TableBytesHeld(), TableBudget() + 4096) << "a table grew past the budget";
  }
}

// The search's invariants are checked wherever asserts are compiled in, as in the sanitizer builds:
// a choice asked on a full board stops there rather than searching nothing.
TEST(SearchDeathTest, AChoiceOnAFullBoardIsCaught) {
#ifdef NDEBUG
  GTEST_SKIP() << "this build leaves the asserts out";
#else
  const Geometry geometry(3, 3);
  Searcher searcher(geometry, size_t{1} << 20);
  const auto now = Clock::now();
  EXPECT_DEATH(searcher.Choose(geometry.AllLines(), kUnlimited, now, now), "Assertion");
#endif
}

// The search keeps what it needs a line deep off the call stack (about 0.8 KiB a line stays on it):
// a solve of 38 open lines fits in a thread of 128 KiB, where 12 KiB a line on the stack overflowed
// even 256 KiB. (The sanitizers' frames are several times larger: they get 8 MiB.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t kSmallStack = size_t{8} << 20;
#else
constexpr size_t kSmallStack = size_t{128} << 10;
#endif

TEST(Search, ADeepSolveFitsInASmallStack) {
  struct Work {
    Geometry geometry{6, 6};
    Position position = 0;
    std::optional<int> value;
  } work;
  work.position = *ParsePosition(work.geometry,
                                 "h3.0,h5.0,h1.1,h3.3,h4.3,h5.3,h3.4,h1.5,v1.1,v2.1,v4.1,v1.2,v3.2,"
                                 "v4.2,v5.2,v1.3,v2.3,v0.4,v4.4,v0.5,v2.5,v4.5");
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attributes,
                [](void* argument) -> void* {
                  auto& w = *static_cast<Work*>(argument);
                  Searcher searcher(w.geometry, size_t{16} << 20);
                  w.value = searcher.Solve(w.position);
                  return nullptr;
                },
                &work),
            0);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_EQ(work.value, 1);  // the bench's value of this opening
}

}  // namespace
}  // namespace TsGame::Testing
