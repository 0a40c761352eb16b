#pragma once
// The game in progress, kept in the settings folder so that the main menu can offer to
// continue it. One JSON file, written by FileIO::WriteAtomically and read by the bounded
// reader (kMaxFileBytes, never a pipe or a device); a file that cannot be read, or that holds
// no game this build can continue, is renamed aside to a free name (`<file>.damaged`, else
// `.damaged.1`...) with a warning and never taken for a game. A file that cannot be set aside
// is left as it is, never deleted.
#include <cstddef>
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
// A game is a few kilobytes: a larger or deeper file is not one.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
inline constexpr int kMaxNesting = 16;

// The save file beside the preferences file; none for preferences kept in memory.
std::optional<std::filesystem::path> FileFor(const Platform::Preferences& preferences);

// The file's text for `game`.
std::string ToText(const SavedGame& game);
// The game in `text`; none, with the reason in *error, when it is not a game this build can
// continue (unknown version or mode, a board size that is not offered, a record that does
// not replay, a finished game).
std::optional<SavedGame> FromText(const std::string& text, std::string* error = nullptr);

// Writes atomically (through a symbolic link only to a JSON file); false with the reason in
// *error.
bool Write(const std::filesystem::path& file, const SavedGame& game, std::string* error = nullptr);

struct LoadResult {
  std::optional<SavedGame> game;
  std::string warning;  // set when a file was there but could not be used; it is set aside
};
// The saved game, if any. A damaged or mismatched file is set aside (see above).
LoadResult Load(const std::filesystem::path& file);

// Forgets the saved game (a finished game, a new one started).
void Remove(const std::filesystem::path& file);

// Set by the main menu's continue button, taken by the board scene when it starts.
void RequestResume(bool resume);
bool TakeResumeRequest();
// Whether continuing is asked for (it stays asked).
bool ResumeRequested();

}  // namespace SavedGames
}  // namespace Corvanta::Tessellon
