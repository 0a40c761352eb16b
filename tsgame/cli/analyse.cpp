// tsgame analyse | review: the value of every open line of a position, and what each turn of a
// recorded game cost.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "analysis.h"
#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "rules.h"

namespace TsGame::Cli {

namespace {

// Prints what the analysis functions find about one position or one recorded game. Both commands
// build an engine for a square board, parse their text against its geometry, pass its searcher on
// with a time allowance, then print one row per line or turn and closing totals. Rejected options
// and unreadable input leave as std::invalid_argument, which main turns into a message and exit
// status 2.
std::unique_ptr<Engine> MakeEngine(const Options& options) {
  const int dots = static_cast<int>(options.Number("dots", 5, 2, 8));
  if (!Geometry::Supports(dots, dots)) throw std::invalid_argument("--dots: board too large");
  EngineOptions engineOptions;
  engineOptions.width = engineOptions.height = dots;
  engineOptions.tableBytes = TableBytes(options, 0);  // 0: the engine's own
  return Engine::Create(engineOptions);
}

// A duration in floating-point seconds does not convert to the clock's own ticks implicitly; the
// cast drops any fraction of a tick.
Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// "+2" when exact, "unknown" when nothing is known (the whole range of the boxes left), else the
// bounds.
std::string Text(const Bounds& value, int remaining) {
  // Two signed ints of up to 11 characters plus brackets, comma and space need at most 26, so 40
  // leaves room.
  char text[40];
  // Exact comes first: with no boxes left, bounds of 0 and 0 would also pass the next test and
  // print as unknown. With 3 boxes left, -3 to +3 prints "unknown" but -1 to +3 prints "[-1, +3]".
  if (value.Exact())
    std::snprintf(text, sizeof text, "%+d", value.low);
  else if (value.low <= -remaining && value.high >= remaining)
    std::snprintf(text, sizeof text, "unknown");
  else
    std::snprintf(text, sizeof text, "[%+d, %+d]", value.low, value.high);
  return text;
}

}  // namespace

int Analyse(const Options& options) {
  auto engine = MakeEngine(options);
  const Geometry& geometry = engine->Board();
  std::string error;
  const auto position = ParsePosition(geometry, options.Text("lines", ""), &error);
  if (!position) throw std::invalid_argument("--lines: " + error);
  const double seconds = options.Real("time", 10, 0.001, 3600);
  // Only boxes still open can change the margin: 16 boxes with 3 completed leave values between
  // -13 and +13, the range Text calls unknown.
  const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, *position);

  const auto start = Clock::now();
  // The limit is a moment, not a length, so one deadline covers all the lines together.
  std::vector<LineValue> lines =
      AnalyseLines(engine->Search(), geometry, *position, start + Seconds(seconds));
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("position %s\n", FormatPosition(geometry, *position).c_str());
  std::printf("value %s\n", Text(PositionValue(lines), remaining).c_str());
  const int best = ProvenBest(lines);
  std::printf("best %s\n", best >= 0 ? FormatLine(geometry, best).c_str() : "unknown");
  // Best first: by the highest value it may have, then the lowest, then index order.
  std::stable_sort(lines.begin(), lines.end(), [](const LineValue& a, const LineValue& b) {
    // Bounds [+1, +3] go before an exact +2, since 3 beats 2; an exact +2 goes before [+0, +2].
    // The stable sort keeps equal bounds in the order they came.
    return a.value.high != b.value.high ? a.value.high > b.value.high : a.value.low > b.value.low;
  });
  int exact = 0;
  for (const LineValue& l : lines) {
    std::printf("  %-6s %s\n", FormatLine(geometry, l.line).c_str(),
                Text(l.value, remaining).c_str());
    exact += l.value.Exact();
  }
  std::printf("exact %d of %zu lines\nnodes %llu\ntime %.3f s\n", exact, lines.size(),
              static_cast<unsigned long long>(engine->Search().Nodes()), took);
  return 0;
}

int Review(const Options& options) {
  auto engine = MakeEngine(options);
  const Geometry& geometry = engine->Board();
  const std::string path = options.Text("game", "");
  if (path.empty()) throw std::invalid_argument("--game: the file of a game record is needed");
  // A game record is a few kilobytes.
  constexpr size_t kMaxRecordBytes = 1 << 20;
  std::string text, why;
  if (!ReadSmallFile(path, kMaxRecordBytes, &text, &why))
    throw std::invalid_argument("--game: cannot read \"" + path + "\": " + why);
  std::string error;
  const auto turns = ParseGameRecord(geometry, text, &error);
  if (!turns) throw std::invalid_argument(path + ": " + error);
  const double seconds = options.Real("time", 3, 0.001, 3600);

  const auto start = Clock::now();
  // Takes a length of time, where AnalyseLines takes a deadline.
  const std::vector<TurnReview> reviews =
      ReviewGame(engine->Search(), geometry, *turns, Seconds(seconds));
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%-5s %-6s %-8s %-8s %-8s %s\n", "turn", "player", "before", "best", "cost", "lines");
  // Replays the record beside the rows, so that each row's remaining boxes are those open before
  // its turn.
  Position board = 0;
  int exact = 0;
  for (size_t i = 0; i < reviews.size(); ++i) {
    const TurnReview& r = reviews[i];
    const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, board);
    char cost[40];
    // A cost carries no plus sign and shows its bounds even when they are wide, so Text does not
    // serve here.
    if (r.cost.Exact())
      std::snprintf(cost, sizeof cost, "%d", r.cost.low);
    else
      std::snprintf(cost, sizeof cost, "[%d, %d]", r.cost.low, r.cost.high);
    std::printf("%-5zu %-6d %-8s %-8s %-8s %s\n", i + 1, (*turns)[i].player,
                Text(r.before, remaining).c_str(),
                r.best >= 0 ? FormatLine(geometry, r.best).c_str() : "unknown", cost,
                FormatLines(geometry, (*turns)[i].lines).c_str());
    exact += r.before.Exact() && r.cost.Exact();
    // Added only after the row is printed. The shift is done in Position's type, because a 5x5
    // board has 40 lines, more than a 32-bit int can hold.
    for (int line : (*turns)[i].lines) board |= Position{1} << line;
  }
  std::printf("exact %d of %zu turns\nnodes %llu\ntime %.3f s\n", exact, reviews.size(),
              static_cast<unsigned long long>(engine->Search().Nodes()), took);
  return 0;
}

}  // namespace TsGame::Cli
