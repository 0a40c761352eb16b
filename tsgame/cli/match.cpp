// Engine against engine. Each game starts from a few random quiet lines (the engines are
// deterministic, so without them a match would be two games), and the two engines take turns
// opening; games run on several threads at once, each engine on its own thread.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "rules.h"

namespace TsGame::Cli {

namespace {

struct Level {
  int maxDepth;
  bool doubleCross;
  bool battleLeaves = false;  // the leaves of the limited searches judged with the chain battle
};

Level ParseLevel(const std::string& text) {
  if (text == "easy") return {2, false};
  if (text == "normal") return {10, true};
  if (text == "hard") return {20, true};
  if (text == "hard-battle") return {20, true, true};
  size_t used = 0;
  int depth = 0;
  try {
    depth = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || depth < 1 || depth > 100)
    throw std::invalid_argument("level \"" + text +
                                "\": easy, normal, hard, hard-battle or a depth 1-100");
  return {depth, depth > 4};
}

struct GameResult {
  int margin = 0;                 // boxes won by engine A minus boxes won by engine B
  int lastInexact[2] = {-1, -1};  // most lines drawn before a turn not searched exactly
  std::string record;             // the game record, the opening lines as turns of their own
};

// The record's player number of engine `side` (0: A) in a game that `mover` opens after the
// `opening` lines, which the two players drew in turn from player 1.
int RecordPlayer(int side, int mover, int opening) {
  const int firstAfterOpening = opening % 2 == 0 ? 1 : 2;
  return side == mover ? firstAfterOpening : 3 - firstAfterOpening;
}

GameResult PlayGame(int dots, const Level& a, const Level& b, bool aStarts, double seconds,
                    size_t tableBytes, int searchThreads, int opening, uint64_t seed) {
  std::unique_ptr<Engine> engines[2];
  const Level levels[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    EngineOptions options;
    options.width = options.height = dots;
    options.maxDepth = levels[i].maxDepth;
    options.doubleCross = levels[i].doubleCross;
    options.battleLeaves = levels[i].battleLeaves;
    options.timeLimitSeconds = seconds;
    options.tableBytes = tableBytes;
    options.threads = searchThreads;
    engines[i] = Engine::Create(options);
  }
  const Geometry& geometry = engines[0]->Board();
  const Position start = QuietPosition(geometry, opening, seed);
  engines[0]->SetLines(start);
  engines[1]->SetLines(start);
  Position board = start;
  int mover = aStarts ? 0 : 1;
  GameResult result;
  const int firstMover = mover;
  result.record =
      "# player " + std::to_string(RecordPlayer(0, firstMover, opening)) + ": engine a\n";
  int player = 1;
  for (int line = 0; line < geometry.LineCount(); ++line)
    if (start >> line & 1) {
      result.record += std::to_string(player) + " " + FormatLines(geometry, {line}) + "\n";
      player = 3 - player;
    }
  while (board != geometry.AllLines()) {
    engines[mover]->MyMove();
    if (!engines[mover]->LastTurnExact())
      result.lastInexact[mover] = std::max(result.lastInexact[mover], std::popcount(board));
    result.record += std::to_string(RecordPlayer(mover, firstMover, opening)) + " " +
                     FormatLines(geometry, engines[mover]->LastTurn()) + "\n";
    for (int line : engines[mover]->LastTurn()) {
      const int won = Completes(geometry, board, line);
      result.margin += mover == 0 ? won : -won;
      board |= Position{1} << line;
      const LineName name = geometry.Name(line);
      engines[1 - mover]->AddLine(name.s, name.t, name.direction);
    }
    mover = 1 - mover;
  }
  return result;
}

}  // namespace

int Match(const Options& options) {
  const int dots = static_cast<int>(options.Number("dots", 5, 2, 8));
  if (!Geometry::Supports(dots, dots)) throw std::invalid_argument("--dots: board too large");
  const int games = static_cast<int>(options.Number("games", 10, 1, 100000));
  const Level a = ParseLevel(options.Text("a", "hard"));
  const Level b = ParseLevel(options.Text("b", "normal"));
  const double seconds = options.Real("time", 1, 0.01, 3600);
  const int opening = static_cast<int>(options.Number("opening", 2, 0, 60));
  const uint64_t seed = static_cast<uint64_t>(options.Number("seed", 1, 0, 1L << 40));
  // Games played at once; each engine without a depth limit searches on `searchThreads`.
  const int threads = static_cast<int>(options.Number("threads", 1, 1, 64));
  const int searchThreads = static_cast<int>(options.Number("search-threads", 1, 1, 64));
  const size_t tableBytes = TableBytes(options, 0);  // 0: each engine's own
  // Each game's record goes to DIR/game-<number>.txt (the folder must exist).
  const std::string records = options.Text("records", "");

  std::atomic<int> nextGame{0};
  std::mutex resultsMutex;
  int winsA = 0, winsB = 0, draws = 0;
  long totalMargin = 0;
  int lastInexact[2] = {-1, -1};
  std::string writeFailed;
  auto worker = [&] {
    for (int g; (g = nextGame.fetch_add(1)) < games;) {
      // Both orders of the same opening, so neither side gets the luckier openings.
      const GameResult r = PlayGame(dots, a, b, g % 2 == 0, seconds, tableBytes, searchThreads,
                                    opening, seed * 100003 + g / 2);
      std::lock_guard lock(resultsMutex);
      (r.margin > 0 ? winsA : r.margin < 0 ? winsB : draws)++;
      totalMargin += r.margin;
      if (!records.empty()) {
        const std::string path = records + "/game-" + std::to_string(g) + ".txt";
        std::string why;
        if (!WriteNewFile(path,
                          "# game " + std::to_string(g) + ", margin for engine a " +
                              std::to_string(r.margin) + "\n" + r.record,
                          &why))
          writeFailed = path + ": " + why;
      }
      for (int i = 0; i < 2; ++i) lastInexact[i] = std::max(lastInexact[i], r.lastInexact[i]);
    }
  };
  std::vector<std::thread> pool;
  for (int i = 0; i < std::min(threads, games); ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  std::printf("games %d: a wins %d, b wins %d, draws %d, average margin for a %+.2f\n", games,
              winsA, winsB, draws, static_cast<double>(totalMargin) / games);
  for (int i = 0; i < 2; ++i)
    std::printf("%s: every turn searched exactly from %d drawn lines on\n", i == 0 ? "a" : "b",
                lastInexact[i] + 1);
  if (!writeFailed.empty()) {
    std::fprintf(stderr, "tsgame: --records: cannot write %s\n", writeFailed.c_str());
    return 1;
  }
  return 0;
}

}  // namespace TsGame::Cli
