// Quiet openings from a range of seeds, each solved exactly with a fresh table: the yardstick for
// the search's speed on positions nobody tuned it on (the bench suite's seeds are fixed).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "search.h"

namespace TsGame::Cli {

// Takes the seeds in order from first to first + count - 1, prints a row for each, then sums up
// times and nodes. The options are read before the table heading is printed, so a bad value throws
// with no output.
int Suite(const Options& options) {
  const int dots = static_cast<int>(options.Number("dots", 5, 2, 8));
  if (!Geometry::Supports(dots, dots)) throw std::invalid_argument("--dots: board too large");
  const Geometry geometry(dots, dots);
  // The upper limit follows the board: 5 by 5 dots has 40 lines. A position may hold fewer than
  // asked, since QuietPosition stops when no safe line is left.
  const int lines = static_cast<int>(options.Number("lines", 10, 0, geometry.LineCount()));
  const long first = options.Number("seed", 101, 0, 1L << 40);
  // At least one seed keeps both vectors non-empty, which the divisions, the medians and the
  // dereferenced max_element results below rely on.
  const long count = options.Number("count", 20, 1, 100000);
  // The table of the level without a depth limit, whose exact searches these are.
  const size_t tableBytes = TableBytes(options, DefaultTableBytes(geometry, kUnlimitedFromDepth));
  const int threads = static_cast<int>(options.Number("threads", 1, 1, 64));

  std::vector<double> times;
  std::vector<uint64_t> nodes;
  std::printf("%-8s %6s %12s %10s  %s\n", "seed", "value", "nodes", "ms", "position");
  for (long seed = first; seed < first + count; ++seed) {
    const Position position = QuietPosition(geometry, lines, static_cast<uint64_t>(seed));
    Searcher searcher(geometry, tableBytes);
    searcher.SetThreads(threads);
    // Called before the clock starts, so its cost stays out of the measured time.
    searcher.PrepareThreads();
    const auto start = std::chrono::steady_clock::now();
    const int value = *searcher.Solve(position);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    times.push_back(ms);
    nodes.push_back(searcher.Nodes());
    std::printf("%-8ld %+6d %12llu %10.1f  %s\n", seed, value,
                static_cast<unsigned long long>(searcher.Nodes()), ms,
                FormatPosition(geometry, position).c_str());
    // A solve can take long; flushing shows each row as soon as it is known, even through a pipe.
    std::fflush(stdout);
  }
  // Takes its vector by value, so sorting leaves the caller's order alone. With 20 values it
  // averages those at indexes 9 and 10; with 21 it returns the one at 10.
  auto median = [](auto values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2
               ? static_cast<double>(values[n / 2])
               : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
  };
  double totalMs = 0;
  uint64_t totalNodes = 0;
  for (double t : times) totalMs += t;
  for (uint64_t n : nodes) totalNodes += n;
  std::printf("positions %zu, threads %d\n", times.size(), threads);
  std::printf("ms: average %.1f, median %.1f, max %.1f\n", totalMs / times.size(), median(times),
              *std::max_element(times.begin(), times.end()));
  std::printf("nodes: average %.0f, median %.0f, max %llu, total %llu\n",
              static_cast<double>(totalNodes) / nodes.size(), median(nodes),
              static_cast<unsigned long long>(*std::max_element(nodes.begin(), nodes.end())),
              static_cast<unsigned long long>(totalNodes));
  return 0;
}

}  // namespace TsGame::Cli
