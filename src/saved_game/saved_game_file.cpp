// The saved game's file: found beside the preferences, read bounded, written atomically, set
// aside when it holds no game to continue.
#include <system_error>

#include "platform/file_io.h"
#include "platform/preferences.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon::SavedGames {

namespace fs = std::filesystem;

std::optional<fs::path> FileFor(const Platform::Preferences& preferences) {
  if (!preferences.FilePath()) return std::nullopt;
  return preferences.FilePath()->parent_path() / kFileName;
}

bool Write(const fs::path& file, const SavedGame& game, std::string* error) {
  return Platform::FileIO::WriteAtomically(file, ToText(game), error);
}

// Gives a game, a warning, or neither when there is no file; never both, since the warning is set
// only after reading or parsing has failed.
LoadResult Load(const fs::path& file) {
  using Platform::FileIO::ReadStatus;
  LoadResult result;
  const Platform::FileIO::ReadResult read = Platform::FileIO::ReadRegularFile(file, kMaxFileBytes);
  // No file is the usual case of no game in progress, so there is no warning and nothing to set
  // aside.
  if (read.status == ReadStatus::Missing) return result;
  std::string why;
  if (read.status == ReadStatus::Read) {
    result.game = FromText(read.bytes, &why);
    // A good file stays on disk after loading; it goes only when Remove is called or a later Write
    // replaces it.
    if (result.game) return result;
  } else {
    why = "it " + read.error;
  }
  std::string error;
  if (const auto aside = Platform::FileIO::SetAside(file, ".damaged", &error))
    result.warning =
        "saved game " + file.string() + " set aside as " + aside->string() + ": " + why;
  else
    result.warning = "saved game " + file.string() + " not continued: " + why +
                     "; it could not be set aside (" + error + ") and is left as it is";
  return result;
}

void Remove(const fs::path& file) {
  std::error_code ec;
  // The error_code form does not throw when the file cannot be deleted, and a file that is already
  // missing is no error.
  fs::remove(file, ec);
}

}  // namespace Corvanta::Tessellon::SavedGames
