// tsgame solve | analyse | review | bench | suite | match: see README.md.
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>

#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "rules.h"
#include "tessellon_version.h"

namespace TsGame::Cli {

namespace {

// Takes the command line from raw words to an exit status, and holds the solve command itself.
// main answers help and version requests first, then parses the flags, checks them against the
// list for the chosen command and calls its handler, whose return value becomes the exit status.
// Rejected input and exceptions reaching main end in a message on stderr and status 2. Solve sets
// up an engine, loads the position, times one search and prints its value with a turn to play.
constexpr const char* kUsage =
    "usage:\n"
    "  tsgame --version\n"
    "  tsgame solve --dots N|WxH [--lines LIST] [--threads T] [--tt-mb M] [--record FILE]\n"
    "  tsgame analyse --dots N [--lines LIST] [--time S] [--tt-mb M]\n"
    "  tsgame review --dots N --game FILE [--time S] [--tt-mb M]\n"
    "  tsgame bench [--threads T] [--tt-mb M] [--timed 0|1] | --handles H [--dots N] [--threads "
    "T]\n"
    "  tsgame suite --dots N --lines L [--seed X] [--count C] [--threads T] [--tt-mb M]\n"
    "  tsgame match --dots N --games G --a LEVEL --b LEVEL [--time S] [--opening K]\n"
    "               [--seed X] [--threads T] [--search-threads S] [--tt-mb M]\n"
    "               [--records DIR]\n"
    "LIST: drawn lines as h<s>.<t> / v<s>.<t>, separated by commas; LEVEL: easy, normal, hard,\n"
    "hard-battle (hard's limited searches judging leaves by the chain battle) or a search depth.\n"
    "--threads: search threads (solve: the engine's choice, bench: 1); for match, games played\n"
    "at once, and --search-threads the threads of each hard engine (1).\n";

}  // namespace

int Solve(const Options& options) {
  int width, height;
  BoardSize(options, width, height);
  EngineOptions engineOptions;
  engineOptions.width = width;
  engineOptions.height = height;
  engineOptions.maxDepth = kUnlimitedFromDepth;
  engineOptions.timeLimitSeconds = 0;
  engineOptions.tableBytes = TableBytes(options, 0);  // 0: the engine's own
  // The fallback is resolved here, so the engine is given an explicit count from 1 to 64.
  engineOptions.threads = static_cast<int>(options.Number("threads", DefaultThreads(), 1, 64));
  auto engine = Engine::Create(engineOptions);
  std::string error;
  const auto position = ParsePosition(engine->Board(), options.Text("lines", ""), &error);
  if (!position) throw std::invalid_argument("--lines: " + error);
  // Solve below is handed the position, but MyMove plays from the engine's own board, so the lines
  // must be set there too.
  engine->SetLines(*position);
  engine->Search().PrepareThreads();  // the time printed is the search's alone
  // The line-by-line solver takes over completely: its result is the exit status and nothing below
  // is printed.
  if (options.Has("record")) return SolveByLines(*engine, *position, options.Text("record", ""));

  const auto start = std::chrono::steady_clock::now();
  const auto value = engine->Search().Solve(*position);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Read before MyMove, so that the count and the nodes per second describe the timed search
  // alone.
  const uint64_t nodes = engine->Search().Nodes();
  // Outside the timed span; it is called for the turn it leaves in LastTurn.
  engine->MyMove();
  std::printf("value %+d\n", *value);
  std::printf("turn %s\n", FormatLines(engine->Board(), engine->LastTurn()).c_str());
  // A search too short for the clock gives 0 seconds, and the rate is then printed as 0 instead of
  // dividing by zero.
  std::printf("nodes %llu\ntime %.3f s\nnps %.0f\nthreads %d\n",
              static_cast<unsigned long long>(nodes), seconds, seconds > 0 ? nodes / seconds : 0.0,
              engine->Search().Threads());
  return 0;
}

}  // namespace TsGame::Cli

int main(int argc, char** argv) {
  using namespace TsGame::Cli;
  // Past this check argv[1] exists and argv + 2 is at most argv + argc, so a command without flags
  // yields an empty argument list.
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Looks at every word, so "solve --help" works without valid flags, and the first match decides.
  // Plain "help" counts only in first place, since later it may be a flag's value, as in "--record
  // help".
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h" || (i == 1 && word == "help")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (word == "--version") {
      std::printf("tsgame %s\n", TESSELLON_VERSION);
      return 0;
    }
  }
  const std::string command = argv[1];
  std::string error;
  const auto options = Options::Parse({argv + 2, argv + argc}, &error);
  if (!options) {
    std::fprintf(stderr, "tsgame: %s\n%s", Printable(error).c_str(), kUsage);
    return 2;
  }
  // An empty list marks an unknown command, so each command needs at least one flag here. A new
  // command or flag must be added to this list or it is refused before its handler runs.
  const std::vector<std::string> known =
      command == "solve" ? std::vector<std::string>{"dots", "lines", "threads", "tt-mb", "record"}
      : command == "analyse" ? std::vector<std::string>{"dots", "lines", "time", "tt-mb"}
      : command == "review"  ? std::vector<std::string>{"dots", "game", "time", "tt-mb"}
      : command == "bench"
          ? std::vector<std::string>{"threads", "tt-mb", "timed", "handles", "dots"}
      : command == "suite"
          ? std::vector<std::string>{"dots", "lines", "seed", "count", "threads", "tt-mb"}
      : command == "match"
          ? std::vector<std::string>{"dots",           "games",   "a",      "b",
                                     "time",           "opening", "seed",   "threads",
                                     "search-threads", "tt-mb",   "records"}
          : std::vector<std::string>{};
  if (known.empty()) {
    std::fprintf(stderr, "tsgame: unknown command \"%s\"\n%s", Printable(command).c_str(), kUsage);
    return 2;
  }
  // Checked before any work starts, so a misspelt flag stops the run instead of silently leaving a
  // default in force. Only the first one is named.
  if (const auto unknown = options->Unknown(known); !unknown.empty()) {
    std::fprintf(stderr, "tsgame: unknown option %s\n%s", Printable(unknown[0]).c_str(), kUsage);
    return 2;
  }
  // Handlers report bad values by throwing, for instance from Number or a failed ParsePosition,
  // and rely on this block for the message.
  try {
    // An empty board of 5x5 dots takes minutes: the size is asked for, never guessed.
    if (command == "solve" && !options->Has("dots")) {
      std::fprintf(stderr, "tsgame: solve: --dots N is required\n%s", kUsage);
      return 2;
    }
    if (command == "solve") return Solve(*options);
    if (command == "analyse") return Analyse(*options);
    if (command == "review") return Review(*options);
    if (command == "bench") return Bench(*options);
    if (command == "suite") return Suite(*options);
    // Only match can be left, because the list above has already turned unknown commands away; a
    // new command needs its own test before this line.
    return Match(*options);
  } catch (const std::exception& e) {
    // Messages quote files and arguments: their control bytes are escaped, never sent to the
    // terminal.
    std::fprintf(stderr, "tsgame: %s\n", Printable(e.what()).c_str());
    return 2;
  }
}
