#include "platform/preferences.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <vector>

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

// A member of a JSON object's text: its key's and its value's texts as they stand.
struct Member {
  std::string_view key;
  std::string_view value;
};

bool IsJsonSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The end of the string that starts at `at` (its opening quote): one past the closing quote.
std::size_t StringEnd(std::string_view json, std::size_t at) {
  for (std::size_t i = at + 1; i < json.size(); ++i) {
    if (json[i] == '\\')
      ++i;
    else if (json[i] == '"')
      return i + 1;
  }
  return json.size();
}

// The end of the value that starts at `at`: a string, an array or object (to its matching
// bracket, strings skipped), or a number or a literal.
std::size_t ValueEnd(std::string_view json, std::size_t at) {
  if (json[at] == '"') return StringEnd(json, at);
  if (json[at] == '{' || json[at] == '[') {
    int depth = 0;
    for (std::size_t i = at; i < json.size(); ++i) {
      const char c = json[i];
      if (c == '"') {
        i = StringEnd(json, i) - 1;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return i + 1;
      }
    }
    return json.size();
  }
  std::size_t i = at;
  while (i < json.size() && !IsJsonSpace(json[i]) && json[i] != ',' && json[i] != '}' &&
         json[i] != ']')
    ++i;
  return i;
}

// The members of `json`, in the order they stand, when it is the text of a JSON object that a
// parser has accepted.
std::vector<Member> ObjectMembers(std::string_view json) {
  std::vector<Member> members;
  std::size_t i = 0;
  auto skipSpace = [&json, &i] {
    while (i < json.size() && IsJsonSpace(json[i])) ++i;
  };
  skipSpace();
  ++i;  // the opening brace
  for (;;) {
    skipSpace();
    if (i >= json.size() || json[i] == '}') break;
    if (json[i] == ',') {
      ++i;
      continue;
    }
    const std::size_t keyEnd = StringEnd(json, i);
    Member member{json.substr(i, keyEnd - i), {}};
    i = keyEnd;
    skipSpace();
    ++i;  // the colon
    skipSpace();
    const std::size_t valueEnd = ValueEnd(json, i);
    member.value = json.substr(i, valueEnd - i);
    i = valueEnd;
    members.push_back(member);
  }
  return members;
}

}  // namespace

std::optional<fs::path> Preferences::DefaultDirectory(const std::string& application) {
  // The base-directory rules: a relative path in the variable is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / application;
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config" / application;
  return std::nullopt;
}

Preferences::Preferences(std::optional<fs::path> directory, DebugLog* log) : _log(log) {
  if (directory) _file = *directory / kFileName;
  if (directory) FileIO::RemoveStaleTemporaries(*directory, kStaleTemporaryAge);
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
  if (read.status == FileIO::ReadStatus::TooLarge) {
    _fileTooLarge = true;
    return damaged(read.error);
  }
  // The parser would take a NUL for the end of the text and drop what follows.
  if (read.bytes.find('\0') != std::string::npos) return damaged("holds a NUL byte");
  // The parser recurses: a deep text is refused before it is parsed.
  if (!FileIO::JsonNestingWithin(read.bytes, kMaxNesting))
    return damaged("nests deeper than " + std::to_string(kMaxNesting) + " levels");
  nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return damaged("is not valid JSON");
  if (!doc.is_object()) return damaged("does not hold an object of keys");

  const std::vector<Member> members = ObjectMembers(read.bytes);
  constexpr int kKeysShown = 5;
  std::string kept;
  int keptCount = 0;
  for (const Member& member : members) {
    const std::string key = nlohmann::json::parse(member.key, nullptr, false).get<std::string>();
    if (_values.contains(key)) return damaged("holds the key " + ShownKey(key) + " twice");
    const nlohmann::json value = nlohmann::json::parse(member.value, nullptr, false);
    Entry entry{Kept{}, std::string(member.key), std::string(member.value)};
    // Compared as what they are: an unsigned 2^64-1 is not -1.
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        entry.value = static_cast<int32_t>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
      const auto number = value.get<int64_t>();
      if (number >= std::numeric_limits<int32_t>::min() &&
          number <= std::numeric_limits<int32_t>::max())
        entry.value = static_cast<int32_t>(number);
    } else if (value.is_string()) {
      entry.value = value.get<std::string>();
    }
    if (std::holds_alternative<Kept>(entry.value) && ++keptCount <= kKeysShown)
      kept += (kept.empty() ? "" : ", ") + ShownKey(key);
    _values.emplace(key, std::move(entry));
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
  if (const auto* v = std::get_if<int32_t>(&it->second.value)) return *v;
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
  return fallback;
}

bool Preferences::Flush() {
  if (!_file) return true;
  auto fail = [this](const std::string& why) {
    if (_log) _log->Error("preferences not saved to " + Quoted(*_file) + ": " + why);
    return false;
  };
  if (_fileUnreadable) return fail("the file could not be read at start, so it is kept as it is");
  // Written by hand, not dumped from a parsed document, so that what the file held comes back
  // byte for byte. A text that is not UTF-8 cannot go into JSON as it is: its bad bytes are
  // saved as U+FFFD rather than having the whole save throw.
  auto json = [](const auto& value) {
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string data = "{";
  for (const auto& [key, entry] : _values) {
    data += data.size() == 1 ? "\n  " : ",\n  ";
    data += entry.fileKey.empty() ? json(key) : entry.fileKey;
    data += ": ";
    if (!entry.fileValue.empty())
      data += entry.fileValue;
    else if (const auto* number = std::get_if<int32_t>(&entry.value))
      data += json(*number);
    else if (const auto* text = std::get_if<std::string>(&entry.value))
      data += json(*text);
  }
  data += data.size() == 1 ? "}\n" : "\n}\n";

  if (_fileDamaged) {
    // What the damaged file held is kept, whole and on disk, before anything replaces it. A
    // link's target is not the game's to move or replace.
    std::string error;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(*_file, ec);
    if (fs::is_symlink(status))
      return fail("it is a symbolic link to a damaged file, which is left as it is");
    if (!ec && fs::is_regular_file(status)) {
      const bool kept = _fileTooLarge ? FileIO::SetAside(*_file, ".damaged", &error).has_value()
                                      : FileIO::KeepCopy(*_file, ".damaged", &error).has_value();
      if (!kept) return fail("the damaged file could not be kept aside (" + error + ")");
    }
    _fileDamaged = false;  // its bytes are safe: once is enough
  }
  std::string error;
  if (!FileIO::WriteAtomically(*_file, data, &error)) return fail(error);
  return true;
}

}  // namespace Platform
