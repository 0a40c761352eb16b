#pragma once
// The preferences store: integers and texts by key, kept in memory and written to one file
// by Flush. The file is JSON, an object from key to number or text, written atomically (a
// temporary file in the same folder, flushed to disk, then renamed over the old one), so a
// crash leaves either the old file or the new one.
//
// A damaged or unreadable file gives empty preferences and one warning on the debug log; the
// file is left as it is until the next Flush, which first keeps a copy of it beside the new
// one (`<file>.damaged`). Main thread only.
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
  static constexpr const char* FILE_NAME = "preferences.json";

  // $XDG_CONFIG_HOME/`application`, else $HOME/.config/`application`; none when neither is
  // set.
  static std::optional<std::filesystem::path> DefaultDirectory(const std::string& application);

  // Reads `directory`/preferences.json if it exists. Without a directory the store lives in
  // memory only and Flush writes nothing.
  explicit Preferences(std::optional<std::filesystem::path> directory, DebugLog* log = nullptr);

  // The stored integer, or `fallback` when the key is absent or holds a text.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  // The stored text, or `fallback` when the key is absent or holds an integer.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const { return _values.contains(key); }
  void SetInt(const std::string& key, int32_t value) { _values[key] = value; }
  void SetString(const std::string& key, std::string value) { _values[key] = std::move(value); }
  void DeleteKey(const std::string& key) { _values.erase(key); }
  void DeleteAll() { _values.clear(); }

  // Writes every value to the file. False (and an error on the debug log) when it could not
  // be written; the old file is then left untouched.
  bool Flush();

  // The file, or none for a store in memory.
  const std::optional<std::filesystem::path>& FilePath() const { return _file; }

 private:
  void Load();
  void Warn(const std::string& text) const;

  using Value = std::variant<int32_t, std::string>;
  std::map<std::string, Value> _values;
  std::optional<std::filesystem::path> _file;
  DebugLog* _log;
  bool _fileDamaged = false;
};

}  // namespace Platform
