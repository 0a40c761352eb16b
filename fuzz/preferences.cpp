// The preferences file reader on any file content. Reading never throws and gives the values
// the file holds (or none and a warning); saving them and reading the saved file gives the same
// values back, those of other types kept as they were; a text set by the game with any bytes is
// saved or refused, never thrown.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/debug_log.h"
#include "platform/preferences.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process for the file, removed at exit.
struct Folder {
  Folder() {
    // A folder in memory where there is one: every save syncs the file to disk.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "tessellon-fuzz-prefs-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) std::abort();
    path = tmpl;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

void Write(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folder scratch;
  const fs::path& folder = scratch.path;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path file = folder / Platform::Preferences::kFileName;
  // The last byte, when odd, also has the game store the whole input as a text.
  const bool storeText = size > 0 && (data[size - 1] & 1);
  Write(file, data, size);

  Platform::DebugLog log;
  Platform::Preferences prefs(folder, &log);
  if (storeText) prefs.SetString("fuzz", std::string(reinterpret_cast<const char*>(data), size));
  const bool saved = prefs.Flush();
  if (!saved) return 0;  // refused with an error on the log: the old file is left as it was

  Platform::DebugLog again;
  Platform::Preferences reread(folder, &again);
  // A saved file is sound: its only warning may name the values of other types it keeps.
  for (const std::string& warning : again.Lines(Platform::LogLevel::Warning))
    if (warning.find("saved as they are") == std::string::npos) std::abort();
  // A UTF-8 text comes back as it was; any other is saved with its bad bytes replaced.
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (storeText && IsUtf8(text) && reread.GetString("fuzz", "\x01missing") != text) std::abort();
  if (storeText && !reread.HasKey("fuzz")) std::abort();
  // Saving what was read back writes the very same file.
  const std::string first = Read(file);
  if (!reread.Flush() || Read(file) != first) std::abort();
  return 0;
}
