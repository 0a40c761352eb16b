/*
 * Expands numbered placeholders in one left-to-right pass over the format, appending to a local
 * string that is lost if an error is thrown midway. Argument text is not scanned again, so braces
 * inside an argument come out as they are.
 */
#include "i18n/composite_format.h"

#include <cstddef>

namespace Corvanta::Tessellon {
namespace {

// Far above any list a caller hands in; stops a long run of digits from overflowing.
constexpr std::size_t kMaxIndex = 999'999;

std::string Quote(std::string_view format) {
  return "\"" + std::string(format) + "\"";
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string result;
  result.reserve(format.size());
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // A placeholder's own closing brace is consumed further down, so one met here must be half of
    // "}}".
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        result += '}';
        i += 2;
        continue;
      }
      throw FormatError("unmatched '}' at offset " + std::to_string(i) + " in " + Quote(format),
                        "format");
    }
    if (c != '{') {
      result += c;
      ++i;
      continue;
    }
    // Pairs are taken first: "{{{0}}}" with the argument 5 gives "{5}".
    if (i + 1 < format.size() && format[i + 1] == '{') {
      result += '{';
      i += 2;
      continue;
    }
    const std::size_t open = i++;
    std::size_t index = 0;
    std::size_t digits = 0;
    // For "{12}" the index goes 1, then 1 * 10 + 2 = 12. Checking the limit after each digit keeps
    // the product small.
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      if (index > kMaxIndex) break;
      ++digits;
      ++i;
    }
    // "{}" arrives with no digits, and "{0" with the format used up.
    if (digits == 0 || index > kMaxIndex || i >= format.size() || format[i] != '}') {
      throw FormatError(
          "malformed placeholder at offset " + std::to_string(open) + " in " + Quote(format),
          "format");
    }
    ++i;
    if (index >= arguments.size()) {
      throw FormatError("placeholder {" + std::to_string(index) + "} has no argument (" +
                            std::to_string(arguments.size()) + " given) in " + Quote(format),
                        "arguments");
    }
    result += arguments[index].Text();
  }
  return result;
}

}  // namespace Corvanta::Tessellon
