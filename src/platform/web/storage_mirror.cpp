/*
 * Keeps a folder of files and the prefixed entries of a key-value store in step. Restore writes
 * the entries out as files, and Sync later stores changed files and removes the entries of files
 * that are gone. Both rely on _stored, the content last known to be the same on both sides, so
 * Restore belongs before the first Sync: without it, entries whose files are missing would not be
 * noticed. _warned limits the complaints about a file to one until it is stored again.
 */
#include "platform/web/storage_mirror.h"

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace Platform::Web {

namespace fs = std::filesystem;

namespace {

// A name that stays in the folder: one path component, not "." or "..".
bool PlainFileName(const std::string& name) {
  // The explicit length 3 makes the null character part of the set; as a plain C string it would
  // end before it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool ValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // Refuses a stray continuation byte, a character cut off by the end of the text, and the leads
    // C0 and C1, which could only encode ASCII in two bytes.
    if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

StorageMirror::StorageMirror(fs::path folder, std::string prefix, KeyValueStore& store,
                             std::function<void(const std::string&)> warn)
    : _folder(std::move(folder)),
      _prefix(std::move(prefix)),
      _store(store),
      _warn(std::move(warn)) {}

void StorageMirror::Warn(const std::string& text) {
  // An empty std::function would throw when called, so the callback may be left out.
  if (_warn) _warn(text);
}

int StorageMirror::Restore() {
  std::error_code error;
  fs::create_directories(_folder, error);
  int written = 0;
  for (const std::string& key : _store.Keys()) {
    if (key.compare(0, _prefix.size(), _prefix) != 0) continue;
    const std::string name = key.substr(_prefix.size());
    const std::optional<std::string> value = _store.Get(key);
    if (!value) continue;
    if (!PlainFileName(name)) {
      Warn("storage entry " + key + " names no file of the settings folder: left alone");
      continue;
    }
    std::ofstream out(_folder / name, std::ios::binary | std::ios::trunc);
    out << *value;
    // Flushing here brings out a failed open or write before the name enters _stored. A name that
    // is not in there and has no file keeps its entry, since Sync removes only names it finds in
    // _stored.
    if (!out.flush()) {
      Warn("storage entry " + key + " could not be written as a file");
      continue;
    }
    _stored[name] = *value;
    ++written;
  }
  return written;
}

std::optional<std::string> StorageMirror::ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

bool StorageMirror::Sync() {
  bool allStored = true;
  std::set<std::string> present;
  std::error_code error;
  for (fs::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code statError;
    if (!it->is_regular_file(statError) || !PlainFileName(name)) continue;
    present.insert(name);  // a file the mirror cannot store now keeps the entry it had
    const auto size = it->file_size(statError);
    if (statError || size > kMaxFileBytes) {
      if (!_warned[name]) Warn(name + " is over 1 MiB: not kept in the browser's storage");
      _warned[name] = true;
      continue;
    }
    const std::optional<std::string> text = ReadFile(it->path());
    if (!text) continue;
    auto known = _stored.find(name);
    // Unchanged content is skipped, so repeated calls write to the store only what differs.
    if (known != _stored.end() && known->second == *text) continue;
    if (!ValidUtf8(*text)) {
      if (!_warned[name]) Warn(name + " is not UTF-8 text: not kept in the browser's storage");
      _warned[name] = true;
      continue;
    }
    // On failure _stored keeps the old content, so the next Sync tries again. Only this case makes
    // the result false; files that are too large or not UTF-8 do not.
    if (!_store.Set(_prefix + name, *text)) {
      if (!_warned[name]) Warn(name + " could not be kept in the browser's storage (it is full)");
      _warned[name] = true;
      allStored = false;
      continue;
    }
    // Forgets the earlier complaint, so a new failure after a success is reported again.
    _warned.erase(name);
    _stored[name] = *text;
  }
  // Goes through _stored rather than the store's keys, so entries that Restore left alone are not
  // removed here.
  for (auto it = _stored.begin(); it != _stored.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    _store.Remove(_prefix + it->first);
    it = _stored.erase(it);
  }
  return allStored;
}

}  // namespace Platform::Web
