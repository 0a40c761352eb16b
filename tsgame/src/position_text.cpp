/*
 * Turns text into line indices or a position bitset and back, with the geometry mapping between
 * names and indices. Reading goes through ParseLines, which checks each token in turn and gives up
 * at the first bad one; ParsePosition then folds its list into bits. Writing goes through
 * FormatLine, which the other formatters reach by way of FormatLines. No state is kept between
 * calls.
 */
#include "position_text.h"

#include <charconv>

namespace TsGame {

namespace {

bool Separator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Consumes the digits from the front of `rest`, which stays untouched on failure. A number too
// large for int also fails.
bool ParseNumber(std::string_view& rest, int& value) {
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error != std::errc() || end == rest.data()) return false;
  rest.remove_prefix(static_cast<size_t>(end - rest.data()));
  return true;
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

}  // namespace

std::optional<std::vector<int>> ParseLines(const Geometry& geometry, std::string_view text,
                                           std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::vector<int>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::vector<int> lines;
  Position seen = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (Separator(text[i])) {
      ++i;
      continue;
    }
    // text[i] is no separator here, so the token has at least one character and rest[0] below
    // exists.
    size_t j = i;
    while (j < text.size() && !Separator(text[j])) ++j;
    const std::string_view token = text.substr(i, j - i);
    i = j;
    std::string_view rest = token;
    const char letter = rest[0];
    int direction = letter == 'h' || letter == 'H'   ? Horizontal
                    : letter == 'v' || letter == 'V' ? Vertical
                                                     : -1;
    rest.remove_prefix(1);
    int s = 0, t = 0;
    // The order matters: the dot is checked, then dropped by the comma expression, before t is
    // read. For "h1.0x", s = 1 and t = 0 parse, but the "x" left over makes it malformed.
    if (direction < 0 || !ParseNumber(rest, s) || rest.empty() || rest[0] != '.' ||
        (rest.remove_prefix(1), !ParseNumber(rest, t)) || !rest.empty())
      return fail(Quoted(token).append(" is malformed (expected h<s>.<t> or v<s>.<t>)"));
    const int line = geometry.LineIndex(s, t, direction);
    if (line < 0) return fail(Quoted(token).append(" is not a line of this board"));
    if (seen >> line & 1) return fail(Quoted(token).append(" is drawn twice"));
    seen |= Position{1} << line;
    lines.push_back(line);
  }
  return lines;
}

std::optional<Position> ParsePosition(const Geometry& geometry, std::string_view text,
                                      std::string* error) {
  // The order written is lost here; callers that need it use ParseLines.
  const auto lines = ParseLines(geometry, text, error);
  if (!lines) return std::nullopt;
  Position position = 0;
  for (int line : *lines) position |= Position{1} << line;
  return position;
}

std::string FormatLine(const Geometry& geometry, int line) {
  const LineName name = geometry.Name(line);
  std::string text(1, name.direction == Horizontal ? 'h' : 'v');
  text.append(std::to_string(name.s)).append(1, '.').append(std::to_string(name.t));
  return text;
}

std::string FormatLines(const Geometry& geometry, const std::vector<int>& lines) {
  std::string text;
  for (int line : lines) {
    if (!text.empty()) text += ',';
    text += FormatLine(geometry, line);
  }
  return text;
}

// Text in any order comes out in one form: "v2.3 h1.0" and "h1.0,v2.3" give the same string.
std::string FormatPosition(const Geometry& geometry, Position position) {
  std::vector<int> lines;
  for (int l = 0; l < geometry.LineCount(); ++l)
    if (position >> l & 1) lines.push_back(l);
  return FormatLines(geometry, lines);
}

}  // namespace TsGame
