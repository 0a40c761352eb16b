// Saves the preferences in `folder` over and over, one generation after the other, starting
// after the generation the file holds, until it is killed. Writes one byte to stdout after its
// first save, so that whoever started it knows it is in its saving loop.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/debug_log.h"
#include "platform/preferences.h"
#include "preferences_generation.h"

using namespace Corvanta::Tessellon::Testing;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  Platform::DebugLog log;
  Platform::Preferences prefs(std::filesystem::path(argv[1]), &log);
  int32_t generation = prefs.GetInt(kGenerationKey, 0);
  for (bool first = true;; first = false) {
    ++generation;
    prefs.SetInt(kGenerationKey, generation);
    prefs.SetString(kPayloadKey, PayloadOf(generation));
    if (!prefs.Flush()) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
    if (first && ::write(STDOUT_FILENO, "s", 1) != 1) return 1;
  }
}
