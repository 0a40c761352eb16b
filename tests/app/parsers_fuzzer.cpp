// libFuzzer target for the command-line and script parsers: any input either parses or raises
// ArgumentError; nothing else may escape, crash or hang. Built with Clang only:
//   ts_app_parsers_fuzzer -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/script.h"
#include "common/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Corvanta::Tessellon::App::ParseScript(text, "fuzz");
  } catch (const Corvanta::Tessellon::ArgumentError&) {
  }
  // The same bytes as words of a command line, split at NUL and newline.
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\0' || text[i] == '\n') {
      words.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  try {
    Corvanta::Tessellon::App::ParseCommandLine(words);
  } catch (const Corvanta::Tessellon::ArgumentError&) {
  }
  return 0;
}
