#include "platform/preferences.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "platform/debug_log.h"
#include "platform/file_io.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// A temporary older than this is left by a save killed mid-way; a younger one may belong to a
// save in progress in another run of the game on the same folder.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

std::string Quoted(const fs::path& p) {
  std::string out(1, '"');
  out.append(p.string());
  out.push_back('"');
  return out;
}

// A key of the file as the warning shows it: cut, and without control characters, since a
// hand-edited file may hold anything.
std::string ShownKey(const std::string& key) {
  constexpr std::size_t kShown = 40;
  std::string out = "\"";
  for (std::size_t i = 0; i < key.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : key[i]);
  }
  return out + (key.size() > kShown ? "...\"" : "\"");
}

}  // namespace

std::optional<fs::path> Preferences::DefaultDirectory(const std::string& application) {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return fs::path(xdg) / application;
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config" / application;
  return std::nullopt;
}

Preferences::Preferences(std::optional<fs::path> directory, DebugLog* log) : _log(log) {
  if (directory) _file = *directory / kFileName;
  if (_file) FileIO::RemoveStaleTemporaries(*_file, kStaleTemporaryAge);
  Load();
}

void Preferences::Warn(const std::string& text) const {
  if (_log) _log->Warning(text);
}

void Preferences::Load() {
  if (!_file) return;
  const FileIO::ReadResult read = FileIO::ReadRegularFile(*_file, kMaxFileBytes);
  if (read.status == FileIO::ReadStatus::Missing) return;  // a first run: nothing stored yet
  if (read.status == FileIO::ReadStatus::Unreadable ||
      read.status == FileIO::ReadStatus::NotRegular) {
    _fileUnreadable = true;
    Warn("preferences file " + Quoted(*_file) + " " + read.error +
         "; starting with the default settings, which will not be saved over it");
    return;
  }
  auto damaged = [this](const std::string& why) {
    _values.clear();
    _fileDamaged = true;
    Warn("preferences file " + Quoted(*_file) + " " + why +
         "; starting with empty preferences (a copy of the file is kept at the next save)");
  };
  if (read.status == FileIO::ReadStatus::TooLarge) return damaged(read.error);
  // The parser recurses: a deep text is refused before it is parsed.
  if (!FileIO::JsonNestingWithin(read.bytes, kMaxNesting))
    return damaged("nests deeper than " + std::to_string(kMaxNesting) + " levels");
  nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return damaged("is not valid JSON");
  if (!doc.is_object()) return damaged("does not hold an object of keys");

  constexpr int kKeysShown = 5;
  std::string kept;
  int keptCount = 0;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      _values[key] = value.get<int32_t>();
    } else if (value.is_string()) {
      _values[key] = value.get<std::string>();
    } else {
      _values[key] = Kept{value.dump()};
      if (++keptCount <= kKeysShown) kept += (kept.empty() ? "" : ", ") + ShownKey(key);
    }
  }
  if (keptCount > kKeysShown) kept += " and " + std::to_string(keptCount - kKeysShown) + " more";
  if (!kept.empty())
    Warn("preferences file " + Quoted(*_file) + ": the keys " + kept +
         " hold neither 32-bit integers nor texts; they are read as their defaults and saved"
         " as they are");
}

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

bool Preferences::Flush() {
  if (!_file) return true;
  auto fail = [this](const std::string& why) {
    if (_log) _log->Error("preferences not saved to " + Quoted(*_file) + ": " + why);
    return false;
  };
  if (_fileUnreadable) return fail("the file could not be read at start, so it is kept as it is");
  nlohmann::json doc = nlohmann::json::object();
  // No structured binding here: clang before 16 cannot capture one in a lambda.
  for (const auto& entry : _values) {
    const std::string& key = entry.first;
    std::visit(
        [&doc, &key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Kept>)
            doc[key] = nlohmann::json::parse(v.json, nullptr, /*allow_exceptions=*/false);
          else
            doc[key] = v;
        },
        entry.second);
  }
  // A text that is not UTF-8 cannot go into JSON as it is: its bad bytes are saved as U+FFFD
  // rather than having the whole save throw.
  const std::string data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  if (_fileDamaged) {
    // What the damaged file held is kept, whole and on disk, before anything replaces it.
    std::string error;
    std::error_code ec;
    if (fs::exists(*_file, ec) && !FileIO::KeepCopy(*_file, ".damaged", &error))
      return fail("no copy of the damaged file could be kept (" + error + ")");
    _fileDamaged = false;  // its bytes are safe: one copy is enough
  }
  std::string error;
  if (!FileIO::WriteAtomically(*_file, data, &error)) return fail(error);
  return true;
}

}  // namespace Platform
