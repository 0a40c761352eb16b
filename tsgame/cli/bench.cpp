// A fixed suite of positions solved exactly, each with a fresh table. The closing node count
// changes only when the search's behaviour changes: a refactoring keeps it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "search.h"
#include "transposition_table.h"

namespace TsGame::Cli {

namespace {

struct BenchCase {
  int dots;
  int lines;  // quiet lines drawn at random
  uint64_t seed;
};

constexpr BenchCase kSuite[] = {
    {4, 0, 0}, {4, 4, 1},  {4, 8, 2},  {5, 10, 1}, {5, 10, 2}, {5, 8, 1},
    {5, 8, 2}, {6, 26, 1}, {6, 26, 2}, {6, 26, 3}, {6, 22, 1}, {6, 22, 2},
};

// How soon a stop from another thread is answered, and the longest turn at a one-second limit.
void Timed(size_t tableBytes, int engineThreads) {
  // How soon a stop from another thread gets a whole turn back, on searches far from done.
  double worstStop = 0;
  for (int dots : {5, 6}) {
    for (int round = 0; round < 3; ++round) {
      EngineOptions engineOptions;
      engineOptions.width = engineOptions.height = dots;
      engineOptions.timeLimitSeconds = 60;
      engineOptions.tableBytes = tableBytes;
      engineOptions.threads = engineThreads;
      auto engine = Engine::Create(engineOptions);
      std::thread worker([&] { engine->MyMove(); });
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * round));
      const auto stop = std::chrono::steady_clock::now();
      engine->Stop();
      worker.join();
      worstStop =
          std::max(worstStop,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - stop).count());
    }
  }
  std::printf("stop answered within %.2f ms\n", worstStop * 1000);

  // The longest whole turn at a one-second limit, from boards far from solvable.
  double longestTurn = 0;
  for (int dots : {5, 6}) {
    EngineOptions engineOptions;
    engineOptions.width = engineOptions.height = dots;
    engineOptions.timeLimitSeconds = 1;
    engineOptions.tableBytes = tableBytes;
    engineOptions.threads = engineThreads;
    auto engine = Engine::Create(engineOptions);
    for (int turn = 0; turn < 3; ++turn) {
      const auto start = std::chrono::steady_clock::now();
      engine->MyMove();
      longestTurn =
          std::max(longestTurn,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::printf("longest turn at a 1 s limit %.1f ms\n", longestTurn * 1000);
}

// The turns of `handles` engines searching at once, each on `threads` threads over a table of
// its own from one budget as the library's: how far past its one-second limit a turn runs when
// the machine is loaded far beyond its cores.
int Loaded(int handles, int threads, int dots, size_t tableBytes) {
  constexpr int kTurns = 3;
  constexpr size_t kLibraryBudget = size_t{1024} << 20;  // tsgame.h's default
  SetTableBudget(kLibraryBudget);
  std::vector<std::unique_ptr<Engine>> engines;
  for (int i = 0; i < handles; ++i) {
    EngineOptions engineOptions;
    engineOptions.width = engineOptions.height = dots;
    engineOptions.timeLimitSeconds = 1;
    engineOptions.tableBytes = tableBytes;
    engineOptions.threads = threads;
    engines.push_back(Engine::Create(engineOptions));
  }
  std::vector<std::vector<double>> seconds(handles);
  std::vector<std::thread> callers;
  for (int i = 0; i < handles; ++i) {
    callers.emplace_back([&, i] {
      for (int turn = 0; turn < kTurns; ++turn) {
        const auto start = std::chrono::steady_clock::now();
        if (!engines[i]->MyMove()) break;
        seconds[i].push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      }
    });
  }
  for (auto& caller : callers) caller.join();
  std::vector<double> all;
  for (const auto& turns : seconds) all.insert(all.end(), turns.begin(), turns.end());
  std::sort(all.begin(), all.end());
  if (all.empty()) return 1;
  const auto over = std::count_if(all.begin(), all.end(), [](double s) { return s > 1.05; });
  std::printf("%d handles x %d threads on %dx%d dots, %zu turns at a 1 s limit:\n", handles,
              threads, dots, dots, all.size());
  std::printf("median %.1f ms, longest %.1f ms, %lld over 1050 ms\n", all[all.size() / 2] * 1000,
              all.back() * 1000, static_cast<long long>(over));
  return 0;
}

}  // namespace

int Bench(const Options& options) {
  // 64 MiB whatever the board, so that the signature stays comparable.
  const size_t tableBytes = TableBytes(options, kDefaultTableBytes);
  // One thread by default: only then is the node count the same from run to run.
  const int threads = static_cast<int>(options.Number("threads", 1, 1, 64));
  // The stop and the turn below are timed on the engine's own choice of threads unless given.
  const int engineThreads = options.Has("threads") ? threads : 0;
  // --handles H: the turns of H engines at once alone (on --dots N, 4 by default, and the
  // engine's own choice of threads unless given).
  if (options.Has("handles"))
    return Loaded(static_cast<int>(options.Number("handles", 1, 1, 256)),
                  engineThreads > 0 ? engineThreads : DefaultThreads(),
                  static_cast<int>(options.Number("dots", 4, 3, 6)), TableBytes(options, 0));
  // --timed 0: the suite and its signature alone, without the stop and the turns timed below.
  const bool timed = options.Number("timed", 1, 0, 1) == 1;
  uint64_t totalNodes = 0;
  double totalSeconds = 0;
  std::printf("%-5s %-6s %-5s %6s %12s %10s  %s\n", "dots", "drawn", "seed", "value", "nodes", "ms",
              "position");
  for (const BenchCase& c : kSuite) {
    const Geometry geometry(c.dots, c.dots);
    const Position position = QuietPosition(geometry, c.lines, c.seed);
    Searcher searcher(geometry, tableBytes);
    searcher.SetThreads(threads);
    searcher.PrepareThreads();
    const auto start = std::chrono::steady_clock::now();
    const int value = *searcher.Solve(position);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    totalNodes += searcher.Nodes();
    totalSeconds += seconds;
    std::printf("%-5d %-6d %-5llu %+6d %12llu %10.1f  %s\n", c.dots, c.lines,
                static_cast<unsigned long long>(c.seed), value,
                static_cast<unsigned long long>(searcher.Nodes()), seconds * 1000,
                FormatPosition(geometry, position).c_str());
    std::fflush(stdout);
  }
  std::printf("total time %.3f s, nps %.0f\n", totalSeconds, totalNodes / totalSeconds);
  if (timed) Timed(tableBytes, engineThreads);
  if (threads == 1)
    std::printf("signature %llu\n", static_cast<unsigned long long>(totalNodes));
  else  // several threads share out the work differently every run
    std::printf("nodes %llu on %d threads (no signature)\n",
                static_cast<unsigned long long>(totalNodes), threads);
  return 0;
}

}  // namespace TsGame::Cli
