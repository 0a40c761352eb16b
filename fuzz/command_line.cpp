// The game's command line on any words (the input split at NUL and newline): it gives options
// within their ranges, the same from the words as from an argv of them, or raises ArgumentError
// naming the option at fault in its message; nothing else escapes and nothing is undefined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "common/errors.h"

using namespace Corvanta::Tessellon;
using namespace Corvanta::Tessellon::App;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0' || text[i] == '\n') {
      words.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::vector<std::string_view> views(words.begin(), words.end());
  std::vector<const char*> argv = {"tessellon"};
  for (const std::string& w : words) argv.push_back(w.c_str());

  CommandLine line;
  try {
    line = ParseCommandLine(views);
  } catch (const ArgumentError& error) {
    Check(std::string_view(error.what()).find(error.ParamName()) != std::string_view::npos);
    try {
      ParseCommandLine(static_cast<int>(argv.size()), argv.data());
      Check(false);  // the argv form must refuse the same words
    } catch (const ArgumentError& again) {
      Check(again.ParamName() == error.ParamName() &&
            std::string_view(again.what()) == std::string_view(error.what()));
    }
    return 0;
  }
  Check(ParseCommandLine(static_cast<int>(argv.size()), argv.data()) == line);
  Check(line.size.width >= 1 && line.size.width <= kMaxWindowSide);
  Check(line.size.height >= 1 && line.size.height <= kMaxWindowSide);
  Check(!line.scene || *line.scene >= 0);
  Check(!line.frames || *line.frames >= 1);
  for (const auto* path : {&line.prefsDirectory, &line.script, &line.screenshot})
    Check(!*path || !(*path)->empty());
  return 0;
}
