#pragma once
// Reading and writing the game's small files (settings, saved games) so that no file is lost:
// reads are bounded and never block on a pipe or a device; writes replace a file atomically
// and durably, and go through a symbolic link only to a file of the caller's own kind; a copy
// of a file is written whole, synced, and never lands on an existing name or through a
// symbolic link; a file set aside is renamed to a free name, never over another. Errors come
// back as values (with errno's text), never as exceptions. Safe from any thread (no shared
// state).
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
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
// (which need not exist). None and `error` for a loop or an unreadable link.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& file,
                                                 std::string* error);

// Whether the bytes a symbolic link's target holds are a file of the writer's own kind.
using OwnFileCheck = std::function<bool(std::string_view bytes)>;
// The check for the game's own files: a JSON object of at most kMaxLinkedFileBytes, nested
// no deeper than kMaxLinkedFileNesting.
bool IsJsonObject(std::string_view bytes);
inline constexpr std::size_t kMaxLinkedFileBytes = 1 << 20;
inline constexpr int kMaxLinkedFileNesting = 16;

// Replaces the file at WriteTarget(file) by `data`: a temporary beside the target (see
// IsTemporaryName; mode 0600, or the mode of the file it replaces) is written whole and
// synced, renamed over the target, and the folder is synced. When `file` is a symbolic link,
// its target must be an existing regular file, at most kMaxLinkedFileBytes, that `isOwn`
// accepts: a link to nothing, to a folder or a device, or to someone else's file is refused,
// and nothing is made. A missing folder of `file` itself is made. False and `error` on any
// failure, the old file then untouched and the temporary removed.
bool WriteAtomically(const std::filesystem::path& file, std::string_view data, std::string* error,
                     const OwnFileCheck& isOwn = IsJsonObject);

// Copies the bytes of `source` into a new file "<source><suffix>", or "<source><suffix>.1",
// ".2", ... up to ".99" when the name is taken: an existing name (a symbolic link included) is
// never followed nor replaced. The copy is written whole and synced before this returns;
// a copy that fails half-way (a full disk) is removed. The copy's path, or none and `error`.
std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& source,
                                              const std::string& suffix, std::string* error);

// Renames `file` (the name itself, a symbolic link staying a link) to the first free name of
// those KeepCopy tries, never over an existing one, and syncs the folder. The new path, or
// none and `error`: the file then stays where it was.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                              const std::string& suffix, std::string* error);

// Whether `name` (a file name, no folder) is that of a temporary WriteAtomically makes:
// ".<target name>.partial-" and 16 lowercase hexadecimal digits, a name no person picks.
bool IsTemporaryName(std::string_view name);

// Removes the temporaries that WriteAtomically left in `folder` in runs killed mid-way:
// regular files (not links) of this user in `folder` itself, named as IsTemporaryName says,
// last written at least `minimumAge` ago (a younger one may belong to a save in progress in
// another run). Returns how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds minimumAge);

// True when no array or object of the JSON text `json` lies deeper than `maxDepth` (strings
// skipped): a linear check before handing the text to a parser that recurses.
bool JsonNestingWithin(std::string_view json, int maxDepth);

}  // namespace Platform::FileIO
