#pragma once
// Reading and writing the game's small files (settings, saved games) so that no file is lost:
// reads are bounded and never block on a pipe or a device; writes replace a file atomically
// and durably; a copy of a file is written whole, synced, and never lands on an existing name
// or through a symbolic link. Errors come back as values (with errno's text), never as
// exceptions. Safe from any thread (no shared state).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::FileIO {

enum class ReadStatus {
  Read,        // `bytes` holds the whole file
  Missing,     // no file (or a symbolic link to none)
  TooLarge,    // more than the limit; `bytes` holds nothing
  NotRegular,  // a folder, a pipe, a device...
  Unreadable,  // it exists but cannot be opened or read (permissions, I/O error)
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::string error;  // why, for every status but Read and Missing
};

// Reads `file` (through symbolic links) when it is a regular file of at most `maxBytes`.
ReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Where a write to `file` lands: `file` itself, or the end of its chain of symbolic links
// (which need not exist yet). None and `error` for a loop or an unreadable link.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& file,
                                                 std::string* error);

// Replaces the file at WriteTarget(file) by `data`: a temporary "<target>.XXXXXX" beside the
// target (mode 0600) is written whole and synced, renamed over the target, and the folder is
// synced; a symbolic link stays a link. Missing folders are made. False and `error` on any
// failure, the old file then untouched and the temporary removed.
bool WriteAtomically(const std::filesystem::path& file, std::string_view data, std::string* error);

// Copies the bytes of `source` into a new file "<source><suffix>", or "<source><suffix>.1",
// ".2", ... up to ".99" when the name is taken: an existing name (a symbolic link included) is
// never followed nor replaced. The copy is written whole and synced before this returns;
// a copy that fails half-way (a full disk) is removed. The copy's path, or none and `error`.
std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& source,
                                              const std::string& suffix, std::string* error);

// Removes the temporaries that WriteAtomically(file) left behind in a run killed mid-way:
// regular files named "<target>.XXXXXX" beside the target, last written at least
// `minimumAge` ago (a younger one may belong to a save in progress in another run). Returns
// how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& file, std::chrono::seconds minimumAge);

// True when no array or object of the JSON text `json` lies deeper than `maxDepth` (strings
// skipped): a linear check before handing the text to a parser that recurses.
bool JsonNestingWithin(std::string_view json, int maxDepth);

}  // namespace Platform::FileIO
