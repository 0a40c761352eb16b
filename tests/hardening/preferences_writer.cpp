// Saves a file of the game in `folder` over and over, one generation after the other, starting
// after the generation the file holds, until it is killed: the preferences, with `saved-game`
// the saved game, with `records` the records (one more finished game each time). Writes one byte to
// stdout after its first save, so that whoever started it knows it is in its saving loop.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "platform/preferences.h"
#include "preferences_generation.h"
#include "records/records_file.h"
#include "saved_game/saved_game.h"

using namespace Corvanta::Tessellon;
using namespace Corvanta::Tessellon::Testing;

namespace {

bool Ready() {
  return ::write(STDOUT_FILENO, "s", 1) == 1;
}

int SavePreferences(const std::filesystem::path& folder) {
  Platform::DebugLog log;
  Platform::Preferences prefs(folder, &log);
  int32_t generation = prefs.GetInt(kGenerationKey, 0);
  for (bool first = true;; first = false) {
    ++generation;
    prefs.SetInt(kGenerationKey, generation);
    prefs.SetString(kPayloadKey, PayloadOf(generation));
    if (!prefs.Flush()) {
      std::fprintf(stderr, "save failed\n");
      return 1;
    }
    if (first && !Ready()) return 1;
  }
}

int SaveGames(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / SavedGames::kFileName;
  const SavedGames::LoadResult saved = SavedGames::Load(file);
  int32_t generation = saved.game ? saved.game->hintsUsed : 0;
  for (bool first = true;; first = false) {
    std::string error;
    if (!SavedGames::Write(file, SavedGameOf(++generation), &error)) {
      std::fprintf(stderr, "save failed: %s\n", error.c_str());
      return 1;
    }
    if (first && !Ready()) return 1;
  }
}

int SaveRecords(const std::filesystem::path& folder) {
  Records::RecordsFile file(folder / Records::kFileName);
  if (!file.Warning().empty()) {
    std::fprintf(stderr, "%s\n", file.Warning().c_str());
    return 1;
  }
  int32_t generation = GamesCounted(file.Records());
  for (bool first = true;; first = false) {
    std::string error;
    if (!file.Add(FinishedGameOf(++generation), &error)) {
      std::fprintf(stderr, "save failed: %s\n", error.c_str());
      return 1;
    }
    if (first && !Ready()) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string kind = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && kind != "saved-game" && kind != "records")) {
    std::fprintf(stderr, "usage: %s folder [saved-game|records]\n", argv[0]);
    return 2;
  }
  if (kind == "records") return SaveRecords(argv[1]);
  return kind.empty() ? SavePreferences(argv[1]) : SaveGames(argv[1]);
}
