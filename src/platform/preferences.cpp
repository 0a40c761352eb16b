#include "platform/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/debug_log.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& p) {
  std::string out(1, '"');
  out.append(p.string());
  out.push_back('"');
  return out;
}

// Writes all of `data` to `fd`; false on any error.
bool WriteAll(int fd, const std::string& data) {
  const char* at = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename in `dir` durable; failure here is not worth reporting (the data is written).
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  if (directory) _file = *directory / FILE_NAME;
  Load();
}

void Preferences::Warn(const std::string& text) const {
  if (_log) _log->Warning(text);
}

void Preferences::Load() {
  if (!_file) return;
  std::error_code ec;
  if (!fs::exists(*_file, ec)) return;  // a first run: nothing stored yet
  auto damaged = [this](const std::string& why) {
    _values.clear();
    _fileDamaged = true;
    Warn("preferences file " + Quoted(*_file) + " " + why +
         "; starting with empty preferences (the file is kept until the next save)");
  };
  if (!fs::is_regular_file(*_file, ec)) return damaged("is not a regular file");
  std::string content;
  try {
    std::ifstream in(*_file, std::ios::binary);
    if (!in) return damaged("cannot be read");
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return damaged("cannot be read");
  } catch (const std::exception& e) {
    return damaged(std::string("cannot be read (") + e.what() + ")");
  }
  nlohmann::json doc = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return damaged("is not valid JSON");
  if (!doc.is_object()) return damaged("does not hold an object of keys");

  std::string skipped;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer() && value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max()) {
      _values[key] = value.get<int32_t>();
    } else if (value.is_string()) {
      _values[key] = value.get<std::string>();
    } else {
      skipped += (skipped.empty() ? "\"" : ", \"") + key + "\"";
    }
  }
  if (!skipped.empty())
    Warn("preferences file " + Quoted(*_file) + ": ignored the keys " + skipped +
         ", whose values are neither 32-bit integers nor texts");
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
  nlohmann::json doc = nlohmann::json::object();
  // No structured binding here: clang before 16 cannot capture one in a lambda.
  for (const auto& entry : _values) {
    const std::string& key = entry.first;
    std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
  }
  // A text that is not UTF-8 cannot go into JSON as it is: its bad bytes are saved as U+FFFD
  // rather than having the whole save throw.
  std::string data = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  fs::path dir = _file->parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create the folder: " + ec.message());

  std::string tmpl = (dir / (std::string(FILE_NAME) + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail(std::string("cannot create a temporary file: ") + std::strerror(errno));
  bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
  int writeErrno = errno;
  if (::close(fd) != 0) written = false;
  if (!written) {
    ::unlink(tmpl.c_str());
    return fail(std::string("cannot write the temporary file: ") + std::strerror(writeErrno));
  }
  if (_fileDamaged) {
    // Keep what the damaged file held: someone may want to look at it.
    fs::copy_file(*_file, fs::path(_file->string() + ".damaged"),
                  fs::copy_options::overwrite_existing, ec);
  }
  if (::rename(tmpl.c_str(), _file->c_str()) != 0) {
    int renameErrno = errno;
    ::unlink(tmpl.c_str());
    return fail(std::string("cannot replace the file: ") + std::strerror(renameErrno));
  }
  SyncDirectory(dir);
  _fileDamaged = false;
  return true;
}

}  // namespace Platform
