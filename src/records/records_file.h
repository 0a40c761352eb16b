#pragma once
// The records of the player's games on disk: `records.json` beside the preferences, one JSON
// object (version, the streak against the computer, the tallies, the recent games with their
// records). Written whole by FileIO::WriteAtomically (through a symbolic link only to a JSON
// object), read by the bounded reader (kMaxFileBytes, never a pipe or a device).
//
// Damage is handled as the preferences handle it, so that nothing the file held is lost and the
// game runs on:
// - a file that is not a records file of this version (not JSON, not an object, a NUL byte,
//   nested deeper than kMaxNesting, another version) reads as no records, with a warning; a
//   file with some bad parts (a tally out of range, a game that does not replay, more recent
//   games than are kept) reads as its good parts, with a warning. Either way the next save
//   first keeps a copy of it under a free name (`records.json.damaged`, `.damaged.1`...),
//   written whole and synced, and replaces it only once that copy is made;
// - a file over kMaxFileBytes is renamed aside to such a name at the next save;
// - a file that exists but cannot be read (permissions, a folder, a pipe) reads as no records
//   and is never saved over: saving then fails;
// - a symbolic link to a damaged file is never written through.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records/game_records.h"

namespace Platform {
class Preferences;
}

namespace Corvanta::Tessellon::Records {

inline constexpr const char* kFileName = "records.json";
// Twenty games and a dozen tallies are some twenty kilobytes.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
inline constexpr int kMaxNesting = 16;
// Longest name kept, in bytes of UTF-8.
inline constexpr std::size_t kMaxNameBytes = 256;

// The file beside the preferences file; none for preferences kept in memory.
std::optional<std::filesystem::path> FileFor(const Platform::Preferences& preferences);

// The text of `records`.
std::string ToText(const GameRecords& records);

struct Parsed {
  GameRecords records;
  // Why the text is not a whole records file (empty when it is).
  std::string damage;
};
// The records in `text`: its good parts, and what was wrong with the rest.
Parsed FromText(std::string_view text);

class RecordsFile {
 public:
  // Reads `file` (see above); a file that is missing is no records yet.
  explicit RecordsFile(std::filesystem::path file);

  const GameRecords& Records() const { return _records; }
  // Set when the file was there but could not be read whole.
  const std::string& Warning() const { return _warning; }

  // Counts `game`, puts it first in the recent games and saves. False, with the reason in
  // *error, when the file could not be saved (the game is still counted in memory).
  bool Add(FinishedGame game, std::string* error = nullptr);
  // Writes the records to the file, first keeping a damaged file's bytes aside.
  bool Save(std::string* error = nullptr);

 private:
  std::filesystem::path _file;
  GameRecords _records;
  std::string _warning;
  bool _damaged = false;
  bool _tooLarge = false;    // damaged by its size: renamed aside, not copied
  bool _unreadable = false;  // never saved over
};

}  // namespace Corvanta::Tessellon::Records
