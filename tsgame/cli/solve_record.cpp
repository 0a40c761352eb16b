// `tsgame solve --record FILE`: a solve that takes the root's lines one at a time, prints what it
// finds of each line and appends it to FILE, so that a solve stopped half-way goes on from the
// lines already settled when run again with the same FILE. The first line is solved exactly; a
// later one only as far as it matters: proven worth no more than the best line so far (a row
// `<=` that bound), or else exactly (the new best).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

#include "cli.h"
#include "engine.h"
#include "position_text.h"
#include "rules.h"

namespace TsGame::Cli {

namespace {

constexpr size_t kMaxRecordBytes = size_t{1} << 20;

std::string Header(const Geometry& geometry, Position position) {
  return "# tsgame solve record, " + std::to_string(geometry.Width()) + "x" +
         std::to_string(geometry.Height()) + " dots, lines: " + FormatPosition(geometry, position);
}

// What a row says of a line: its value, or (atMost) a bound it cannot exceed.
struct Settled {
  int value = 0;
  bool atMost = false;
};

std::string RowValue(const Settled& settled) {
  return std::string(settled.atMost ? "<=" : "") + (settled.value >= 0 ? "+" : "") +
         std::to_string(settled.value);
}

// The lines already settled; throws on a record of another board or position, or a malformed
// line (a last line cut short, by a stop while it was written, is left out).
std::map<int, Settled> ReadRecord(const std::string& path, const Geometry& geometry,
                                  Position position) {
  std::map<int, Settled> settled;
  if (::access(path.c_str(), F_OK) != 0) return settled;
  std::string text, error;
  if (!ReadSmallFile(path, kMaxRecordBytes, &text, &error))
    throw std::invalid_argument("--record: " + error);
  const bool cutShort = !text.empty() && text.back() != '\n';
  std::istringstream in(text);
  std::string row;
  int number = 0;
  while (std::getline(in, row)) {
    ++number;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (number == 1) {
      if (row != Header(geometry, position))
        throw std::invalid_argument("--record: " + path +
                                    " is the record of another board or position");
      continue;
    }
    if (row.empty() || row[0] == '#') continue;
    std::istringstream fields(row);
    std::string lineText, valueText, rest;
    fields >> lineText >> valueText;
    const auto lines = ParseLines(geometry, lineText, &error);
    const bool atMost = valueText.starts_with("<=");
    if (atMost) valueText.erase(0, 2);
    char* end = nullptr;
    const long value = std::strtol(valueText.c_str(), &end, 10);
    const bool wellFormed = lines && lines->size() == 1 && !valueText.empty() &&
                            (valueText[0] == '+' || valueText[0] == '-') && *end == '\0' &&
                            !(fields >> rest) && !(position >> (*lines)[0] & 1) &&
                            std::abs(value) <= geometry.BoxCount();
    if (!wellFormed) {
      if (cutShort && in.peek() == EOF) break;
      throw std::invalid_argument("--record: " + path + " line " + std::to_string(number) +
                                  " is not a line and its value");
    }
    settled[(*lines)[0]] = {static_cast<int>(value), atMost};
  }
  if (number == 0 && !text.empty())
    throw std::invalid_argument("--record: " + path + " has no header");
  // The line cut short goes, so that the next one appended starts a line of its own.
  if (cutShort && ::truncate(path.c_str(), static_cast<off_t>(text.rfind('\n') + 1)) != 0)
    throw std::runtime_error("--record: cannot write " + path + ": " + std::strerror(errno));
  return settled;
}

// Appends `text` to the record with one write, flushed to the disk before the solve goes on.
void Append(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    throw std::runtime_error("--record: cannot write " + path + ": " + std::strerror(errno));
  const ssize_t written = ::write(fd, text.data(), text.size());
  const bool ok = written == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) throw std::runtime_error("--record: cannot write " + path);
}

}  // namespace

int SolveByLines(Engine& engine, Position position, const std::string& path) {
  const Geometry& geometry = engine.Board();
  std::map<int, Settled> settled = ReadRecord(path, geometry, position);
  if (struct stat status; ::stat(path.c_str(), &status) != 0 || status.st_size == 0)
    Append(path, Header(geometry, position) + "\n");
  // One line per position after it, under the symmetries and the border groups; centre first.
  const Sides sides(geometry, position);
  std::vector<int> lines;
  std::vector<Position> seen;
  const Position open = geometry.WithoutRedundant(geometry.AllLines() & ~position);
  for (int line : geometry.CentreFirst()) {
    if (!(open >> line & 1)) continue;
    const Position key = geometry.Canonical(position | Bit(line));
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    lines.push_back(line);
  }
  std::printf("%zu lines to solve, %zu of them settled in %s\n", lines.size(),
              static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                [&](int l) { return settled.count(l) != 0; })),
              path.c_str());
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  // The best exact value of the lines settled before, and its line; a bound row is at most it.
  int best = Searcher::kNoFloor, bestLine = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = lines[i];
    auto found = settled.find(line);
    Settled known;
    if (found != settled.end()) {
      known = found->second;
    } else {
      const auto lineStart = std::chrono::steady_clock::now();
      const uint64_t nodesBefore = engine.Search().Nodes();
      const int won = Completes(geometry, sides, line);
      // The line beats `best` when the value after it (for the side then to move) is below -best
      // (the other side moves next), or above best - won (the same side moves again).
      const bool first = bestLine < 0;
      const int floor = won > 0 && !first ? best - won : Searcher::kNoFloor;
      const int ceiling = won == 0 && !first ? -best : Searcher::kNoCeiling;
      const auto after = engine.Search().Solve(position | Bit(line), floor, ceiling);
      if (!after) return 1;
      known.value = won > 0 ? won + *after : -*after;
      known.atMost = won > 0 ? *after <= floor : *after >= ceiling;
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - lineStart).count();
      Append(path, FormatLine(geometry, line) + " " + RowValue(known) + "\n");
      std::printf("line %zu of %zu, %s: %s (%llu nodes, %.1f s)\n", i + 1, lines.size(),
                  FormatLine(geometry, line).c_str(), RowValue(known).c_str(),
                  static_cast<unsigned long long>(engine.Search().Nodes() - nodesBefore), seconds);
      std::fflush(stdout);
    }
    if (!known.atMost && known.value > best) best = known.value, bestLine = line;
  }
  // Every bound was proven against the best value before it, which only grows: a record where one
  // is above the best was not written by this solve.
  for (const auto& [line, known] : settled)
    if (known.atMost && known.value > best)
      throw std::invalid_argument("--record: " + path + " bounds " + FormatLine(geometry, line) +
                                  " above the best value it holds");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const uint64_t nodes = engine.Search().Nodes();
  std::printf("value %+d\nline %s\nnodes %llu\ntime %.3f s\nthreads %d\n", best,
              FormatLine(geometry, bestLine).c_str(), static_cast<unsigned long long>(nodes),
              seconds, engine.Search().Threads());
  return 0;
}

}  // namespace TsGame::Cli
