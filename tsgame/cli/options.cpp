/*
 * Turns command-line words into a map from option names to texts, and offers readers that hand
 * them back as text, range-checked numbers, board sides or table bytes. Parse only pairs names
 * with values and reports failure through its error string; conversion waits until a reader asks,
 * and a bad value then throws std::invalid_argument. An option nobody recognises gets through
 * Parse too and shows up only when Unknown is given the accepted names. Two helpers work without
 * the map: one makes text printable, the other draws repeatable opening positions.
 */
#include <unistd.h>

#include <stdexcept>

#include "cli.h"
#include "rules.h"

namespace TsGame::Cli {

// Words are consumed in pairs, so a value may itself start with dashes: "--seed -5" stores "-5"
// under "seed". A repeated option keeps its last value.
std::optional<Options> Options::Parse(const std::vector<std::string>& arguments,
                                      std::string* error) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // The length test refuses a bare "--", which would otherwise be stored under an empty name.
    if (word.size() < 3 || word.rfind("--", 0) != 0) {
      *error = "unexpected argument \"" + word + "\"";
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      *error = word + " needs a value";
      return std::nullopt;
    }
    options._values[word.substr(2)] = arguments[++i];
  }
  return options;
}

std::string Options::Text(const std::string& name, const std::string& fallback) const {
  auto found = _values.find(name);
  return found == _values.end() ? fallback : found->second;
}

long Options::Number(const std::string& name, long fallback, long low, long high) const {
  auto found = _values.find(name);
  // The fallback is returned as it is, without the range check.
  if (found == _values.end()) return fallback;
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(found->second, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stol stops at the first character it cannot use, so "12x" gives used 2 against a size of 3 and
  // is refused. An empty text leaves used at 0, equal to its size, hence the separate test.
  if (used != found->second.size() || found->second.empty() || value < low || value > high)
    throw std::invalid_argument("--" + name + " must be a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high));
  return value;
}

void BoardSize(const Options& options, int& width, int& height) {
  const std::string text = options.Text("dots", "5");
  const size_t x = text.find_first_of("xX");
  auto side = [&](const std::string& part) {
    size_t used = 0;
    int value = 0;
    try {
      value = std::stoi(part, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (part.empty() || used != part.size() || value < 2 || value > 8)
      throw std::invalid_argument("--dots must be N or WxH, each a whole number from 2 to 8");
    return value;
  };
  // Without an x the position is npos and substr takes the whole text, so "5" means 5 by 5, while
  // "4x6" splits into 4 and 6.
  width = side(text.substr(0, x));
  height = x == std::string::npos ? width : side(text.substr(x + 1));
  // Two sides in range can still make too large a board: 8 by 8 dots has 112 lines, and the engine
  // takes at most 60.
  if (!Geometry::Supports(width, height)) throw std::invalid_argument("--dots: board too large");
}

size_t TableBytes(const Options& options, size_t fallback) {
  if (!options.Has("tt-mb")) return fallback;
  const size_t megabytes = static_cast<size_t>(options.Number("tt-mb", 0, 1, 1 << 16));
  // A table grows as it fills: one larger than the memory there is would run for minutes and then
  // have the process killed.
  const long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 when it cannot tell; the memory check is then skipped.
  if (pages > 0 && pageBytes > 0) {
    const size_t memory = static_cast<size_t>(pages) * static_cast<size_t>(pageBytes);
    if (megabytes << 20 > memory)
      throw std::invalid_argument("--tt-mb: " + std::to_string(megabytes) +
                                  " MiB is more than this machine's memory (" +
                                  std::to_string(memory >> 20) + " MiB)");
  }
  return megabytes << 20;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // The length of the UTF-8 sequence at the start of `rest` that is not a control character, or 0.
  auto printable = [](std::string_view rest) -> size_t {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(rest[i]); };
    const unsigned char first = byte(0);
    if (first < 0x20 || first == 0x7f) return 0;
    if (first < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // the second byte's range
    // Second-byte ranges are narrower after some first bytes: e0 and f0 exclude overlong forms, ed
    // excludes surrogates, and f4 stops at U+10FFFF.
    if (first >= 0xc2 && first <= 0xdf)
      length = 2;
    else if (first >= 0xe0 && first <= 0xef)
      length = 3, low = first == 0xe0 ? 0xa0 : 0x80, high = first == 0xed ? 0x9f : 0xbf;
    else if (first >= 0xf0 && first <= 0xf4)
      length = 4, low = first == 0xf0 ? 0x90 : 0x80, high = first == 0xf4 ? 0x8f : 0xbf;
    // The size test must come before byte(1), or a sequence cut short would be read past its end.
    if (length == 0 || rest.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
      if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    // The C1 controls, U+0080 to U+009F.
    return first == 0xc2 && byte(1) < 0xa0 ? 0 : length;
  };
  while (!text.empty()) {
    const size_t length = printable(text);
    if (length > 0) {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    } else {
      // Only one byte is escaped before decoding is tried again, so valid text right after a bad
      // byte survives. Byte 0x1b becomes \x1b.
      const auto byte = static_cast<unsigned char>(text.front());
      out.append("\\x").push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
      text.remove_prefix(1);
    }
  }
  return out;
}

double Options::Real(const std::string& name, double fallback, double low, double high) const {
  auto found = _values.find(name);
  if (found == _values.end()) return fallback;
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(found->second, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stod accepts "nan", which fails every comparison; writing the range test as a negated "inside"
  // refuses it.
  if (used != found->second.size() || found->second.empty() || !(value >= low && value <= high))
    throw std::invalid_argument("--" + name + " must be a number from " + std::to_string(low) +
                                " to " + std::to_string(high));
  return value;
}

std::vector<std::string> Options::Unknown(const std::vector<std::string>& known) const {
  std::vector<std::string> unknown;
  for (const auto& [name, value] : _values) {
    bool listed = false;
    for (const auto& k : known) listed |= k == name;
    if (!listed) unknown.push_back("--" + name);
  }
  return unknown;
}

Position QuietPosition(const Geometry& geometry, int lines, uint64_t seed) {
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  Position position = 0;
  for (int drawn = 0; drawn < lines; ++drawn) {
    // Rebuilt for each draw, because the line just added can make others unsafe.
    const Sides sides(geometry, position);
    std::vector<int> quiet;
    for (int l = 0; l < geometry.LineCount(); ++l)
      if (!(position >> l & 1) && IsSafe(geometry, sides, l)) quiet.push_back(l);
    // May end with fewer than `lines` lines drawn, once no safe one is left.
    if (quiet.empty()) break;
    position |= Position{1} << quiet[next() % quiet.size()];
  }
  return position;
}

}  // namespace TsGame::Cli
