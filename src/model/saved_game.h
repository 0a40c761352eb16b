#pragma once
// The game in progress, kept in the settings folder so that the main menu can offer to
// continue it. One JSON file, written atomically; a file that cannot be read, or that holds no
// game this build can continue, is renamed aside (`<file>.damaged`) with a warning and never
// taken for a game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/game_mode.h"
#include "model/game_record.h"

namespace Platform {
class Preferences;
}

namespace Corvanta::Tessellon {

struct SavedGame {
  GameMode mode = GameMode::SinglePlayer;  // SinglePlayer or Multiplayer
  int32_t aiPlayer = -1;                   // the computer's number; -1 for two players
  int32_t hintsUsed = 0;
  Model::GameRecord record{5};
};

namespace SavedGames {

inline constexpr const char* kFileName = "saved_game.json";

// The save file beside the preferences file; none for preferences kept in memory.
std::optional<std::filesystem::path> FileFor(const Platform::Preferences& preferences);

// The file's text for `game`.
std::string ToText(const SavedGame& game);
// The game in `text`; none, with the reason in *error, when it is not a game this build can
// continue (unknown version or mode, a board size that is not offered, a record that does
// not replay, a finished game).
std::optional<SavedGame> FromText(const std::string& text, std::string* error = nullptr);

// Writes atomically; false with the reason in *error.
bool Write(const std::filesystem::path& file, const SavedGame& game, std::string* error = nullptr);

struct LoadResult {
  std::optional<SavedGame> game;
  std::string warning;  // set when a file was there but could not be used; it is set aside
};
// The saved game, if any. A damaged or mismatched file is renamed to `<file>.damaged`.
LoadResult Load(const std::filesystem::path& file);

// Forgets the saved game (a finished game, a new one started).
void Remove(const std::filesystem::path& file);

// Set by the main menu's continue button, taken by the board scene when it starts.
void RequestResume(bool resume);
bool TakeResumeRequest();

}  // namespace SavedGames
}  // namespace Corvanta::Tessellon
