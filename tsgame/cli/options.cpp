#include <stdexcept>

#include "cli.h"
#include "rules.h"

namespace TsGame::Cli {

std::optional<Options> Options::Parse(const std::vector<std::string>& arguments,
                                      std::string* error) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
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
  if (found == _values.end()) return fallback;
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(found->second, &used);
  } catch (const std::exception&) {
    used = 0;
  }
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
  width = side(text.substr(0, x));
  height = x == std::string::npos ? width : side(text.substr(x + 1));
  if (!Geometry::Supports(width, height)) throw std::invalid_argument("--dots: board too large");
}

size_t TableBytes(const Options& options, size_t fallback) {
  if (!options.Has("tt-mb")) return fallback;
  return static_cast<size_t>(options.Number("tt-mb", 0, 1, 1 << 16)) << 20;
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
    const Sides sides(geometry, position);
    std::vector<int> quiet;
    for (int l = 0; l < geometry.LineCount(); ++l)
      if (!(position >> l & 1) && IsSafe(geometry, sides, l)) quiet.push_back(l);
    if (quiet.empty()) break;
    position |= Position{1} << quiet[next() % quiet.size()];
  }
  return position;
}

}  // namespace TsGame::Cli
