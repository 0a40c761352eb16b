// `tsgame solve --record FILE`: a solve that takes the root's lines one at a time, prints each
// line's exact value as it is found and appends it to FILE, so that a solve stopped half-way goes
// on from the lines already settled when run again with the same FILE.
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

// The values already settled, by line; throws on a record of another board or position, or a
// malformed line (a last line cut short, by a stop while it was written, is left out).
std::map<int, int> ReadRecord(const std::string& path, const Geometry& geometry,
                              Position position) {
  std::map<int, int> settled;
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
    char* end = nullptr;
    const long value = std::strtol(valueText.c_str(), &end, 10);
    const bool wellFormed = lines && lines->size() == 1 && !valueText.empty() && *end == '\0' &&
                            !(fields >> rest) && !(position >> (*lines)[0] & 1) &&
                            std::abs(value) <= geometry.BoxCount();
    if (!wellFormed) {
      if (cutShort && in.peek() == EOF) break;
      throw std::invalid_argument("--record: " + path + " line " + std::to_string(number) +
                                  " is not a line and its value");
    }
    settled[(*lines)[0]] = static_cast<int>(value);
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
  std::map<int, int> settled = ReadRecord(path, geometry, position);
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
  int best = -1000, bestLine = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line = lines[i];
    auto found = settled.find(line);
    int value;
    if (found != settled.end()) {
      value = found->second;
    } else {
      const auto lineStart = std::chrono::steady_clock::now();
      const uint64_t nodesBefore = engine.Search().Nodes();
      const int won = Completes(geometry, sides, line);
      const auto after = engine.Search().Solve(position | Bit(line));
      if (!after) return 1;
      value = won > 0 ? won + *after : -*after;
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - lineStart).count();
      Append(path, FormatLine(geometry, line) + " " + (value >= 0 ? "+" : "") +
                       std::to_string(value) + "\n");
      std::printf("line %zu of %zu, %s: %+d (%llu nodes, %.1f s)\n", i + 1, lines.size(),
                  FormatLine(geometry, line).c_str(), value,
                  static_cast<unsigned long long>(engine.Search().Nodes() - nodesBefore), seconds);
      std::fflush(stdout);
    }
    if (value > best) best = value, bestLine = line;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const uint64_t nodes = engine.Search().Nodes();
  std::printf("value %+d\nline %s\nnodes %llu\ntime %.3f s\nthreads %d\n", best,
              FormatLine(geometry, bestLine).c_str(), static_cast<unsigned long long>(nodes),
              seconds, engine.Search().Threads());
  return 0;
}

}  // namespace TsGame::Cli
