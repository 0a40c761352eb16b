// The --script parser on any text: it gives events in time order with sound values, or raises
// ScriptError naming a line of the text; nothing else escapes and nothing is undefined.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script.h"

using namespace Corvanta::Tessellon::App;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  Script script;
  try {
    script = ParseScript(text, "fuzz.txt");
  } catch (const ScriptError& error) {
    if (error.Line() < 1 || error.Line() > lines) std::abort();
    return 0;
  }
  double previous = 0;
  int previousLine = 0;
  for (const ScriptEvent& e : script.events) {
    if (!(e.time >= previous) || !std::isfinite(e.time)) std::abort();
    if (e.line <= previousLine || e.line > lines) std::abort();
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || e.position.x < 0 ||
        e.position.y < 0)
      std::abort();
    if (e.kind == ScriptEvent::Kind::Erase && (e.count < 1 || e.count > 1000)) std::abort();
    if ((e.kind == ScriptEvent::Kind::Type || e.kind == ScriptEvent::Kind::Screenshot) &&
        e.text.empty())
      std::abort();
    previous = e.time;
    previousLine = e.line;
  }
  return 0;
}
