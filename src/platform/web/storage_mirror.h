#pragma once
// The page keeps its settings files (the preferences, the saved game) in the browser's storage:
// the game reads and writes them as files in a folder of the in-memory file system, and a
// StorageMirror keeps that folder and the storage the same. At start every stored entry becomes a
// file; after each frame every file that changed is stored, as the same text, and the entry of a
// file that is gone is removed. Entries are named by a prefix and the file's name.
//
// Only regular files directly in the folder, of valid UTF-8 (the storage holds text) and at most
// kMaxFileBytes, are stored; entries whose names would leave the folder are never written.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Web {

// The browser's storage as the mirror needs it (the page's localStorage; a map in tests).
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::optional<std::string> Get(const std::string& key) const = 0;
  // False when the store refused the value (its quota is full).
  virtual bool Set(const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& key) = 0;
};

class StorageMirror {
 public:
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  StorageMirror(std::filesystem::path folder, std::string prefix, KeyValueStore& store,
                std::function<void(const std::string&)> warn = {});

  // Writes every entry of the store under the prefix into the folder as a file (made if
  // missing). Returns the number of files written.
  int Restore();
  // Stores the files that changed since the last Restore or Sync and removes the entries of files
  // that are gone. False when the store refused one: it is tried again at the next call.
  bool Sync();

 private:
  std::optional<std::string> ReadFile(const std::filesystem::path& file);
  void Warn(const std::string& text);

  std::filesystem::path _folder;
  std::string _prefix;
  KeyValueStore& _store;
  std::function<void(const std::string&)> _warn;
  std::map<std::string, std::string> _stored;  // file name -> the text in the store
  std::map<std::string, bool> _warned;         // files already warned about
};

}  // namespace Platform::Web
