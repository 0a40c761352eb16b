#pragma once
// The preferences store: integers and texts by key, kept in memory and written to one file
// by Flush. The file is JSON, an object from key to value, replaced atomically and durably by
// FileIO::WriteAtomically, so a crash leaves either the old file or the new one. Through a
// symbolic link the file's target is replaced (a settings file kept in a dotfiles folder), but
// only when that target is a JSON object already: a link to nothing or to another kind of file
// is never written through, and Flush fails.
//
// Nothing the file held is lost:
// - every value is saved again byte for byte as the file held it until its key is written;
//   values of other types than 32-bit integers and texts (5.5, true, [5], 2^32) are not read
//   (reads give the fallback);
// - a damaged file (not JSON, not an object, a NUL byte, a key twice, over kMaxFileBytes or
//   nested deeper than kMaxNesting) gives empty preferences and one warning; the next Flush
//   first keeps it aside under a free name (`<file>.damaged`, or `.damaged.1`...): a copy
//   written whole and synced, or, for a file over kMaxFileBytes, the file itself renamed; and
//   replaces the file only once its bytes are safe;
// - a file that exists but cannot be read (permissions, a folder, a pipe) gives empty
//   preferences and one warning, and is never saved over: Flush then fails.
// A new store with a file removes, in the file's folder, the stale temporaries of the game's
// saves killed mid-way (FileIO::RemoveStaleTemporaries). Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

class DebugLog;

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";
  // Settings fit in a few hundred bytes: a larger or deeper file is not ours.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;
  static constexpr int kMaxNesting = 16;

  // $XDG_CONFIG_HOME/`application` when that is an absolute path (a relative one is ignored),
  // else $HOME/.config/`application`; none when neither is set.
  static std::optional<std::filesystem::path> DefaultDirectory(const std::string& application);

  // Reads `directory`/preferences.json if it exists. Without a directory the store lives in
  // memory only and Flush writes nothing.
  explicit Preferences(std::optional<std::filesystem::path> directory, DebugLog* log = nullptr);

  // The stored integer, or `fallback` when the key is absent or holds another type.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  // The stored text, or `fallback` when the key is absent or holds another type.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  // Whether the key holds a value, of any type.
  bool HasKey(const std::string& key) const { return _values.contains(key); }
  void SetInt(const std::string& key, int32_t value) { _values[key] = Entry{value, {}, {}}; }
  void SetString(const std::string& key, std::string value) {
    _values[key] = Entry{std::move(value), {}, {}};
  }
  void DeleteKey(const std::string& key) { _values.erase(key); }
  void DeleteAll() { _values.clear(); }

  // Writes every value to the file. False (and an error on the debug log) when it could not
  // be written, or when the file could not be read at start; the old file is then untouched.
  bool Flush();
  // Whether the file existed but could not be read: the store then never saves over it.
  bool FileUnreadable() const { return _fileUnreadable; }

  // The file, or none for a store in memory.
  const std::optional<std::filesystem::path>& FilePath() const { return _file; }

 private:
  void Load();
  void Warn(const std::string& text) const;

  // A value of a type the store does not read.
  struct Kept {};
  using Value = std::variant<int32_t, std::string, Kept>;
  struct Entry {
    Value value;
    // The key's and the value's JSON texts as the file held them, saved again as they are;
    // empty for a value set since.
    std::string fileKey;
    std::string fileValue;
  };
  std::map<std::string, Entry> _values;
  std::optional<std::filesystem::path> _file;
  DebugLog* _log;
  bool _fileDamaged = false;
  bool _fileTooLarge = false;  // damaged by its size: set aside by a rename, not copied
  bool _fileUnreadable = false;
};

}  // namespace Platform
