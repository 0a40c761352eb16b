/*
 * Reads and writes the window's size, place and full-screen state as a small JSON object.
 * LoadWindowState checks the file's size and nesting before ParseWindowState, which starts from
 * the defaults and replaces what it can use. Problems with the file become warnings, so the caller
 * gets a usable state or a false result from saving.
 */
#include "app/window_state.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/file_io.h"

namespace Corvanta::Tessellon::App {

namespace {

// Window positions beyond this are no screen's: a hand-edited or damaged file.
constexpr int kFarthestPosition = 1 << 16;

// A missing key, a value such as 540.0 that is no integer, or one outside low to high gives
// nothing.
std::optional<int> Whole(const nlohmann::json& object, const char* key, int low, int high) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  // Read wide and compared before the narrowing: 4294967297 would otherwise turn into 1 in a
  // 32-bit int.
  const auto value = found->get<long long>();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

WindowState ParseWindowState(std::string_view text, const WindowState& defaults, bool* damaged) {
  WindowState state = defaults;
  // The last argument turns exceptions off. Broken text gives a discarded value, which is not an
  // object and so counts as damaged.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (damaged) *damaged = !json.is_object();
  if (!json.is_object()) return state;
  const auto width = Whole(json, "width", 1, kMaxWindowSide);
  const auto height = Whole(json, "height", 1, kMaxWindowSide);
  if (width && height) {  // half a size is no size
    state.width = *width;
    state.height = *height;
  }
  const auto x = Whole(json, "x", -kFarthestPosition, kFarthestPosition);
  const auto y = Whole(json, "y", -kFarthestPosition, kFarthestPosition);
  // One coordinate alone is ignored, as with the size.
  if (x && y) {
    state.x = x;
    state.y = y;
  }
  if (const auto found = json.find("fullscreen"); found != json.end() && found->is_boolean())
    state.fullscreen = found->get<bool>();
  return state;
}

std::string FormatWindowState(const WindowState& state) {
  // The ordered form writes the keys in the order they are set here.
  nlohmann::ordered_json json;
  json["width"] = state.width;
  json["height"] = state.height;
  if (state.x && state.y) {
    json["x"] = *state.x;
    json["y"] = *state.y;
  }
  json["fullscreen"] = state.fullscreen;
  return json.dump(2) + "\n";
}

WindowState LoadWindowState(const std::filesystem::path& file, const WindowState& defaults,
                            const std::function<void(const std::string&)>& warn) {
  using Platform::FileIO::ReadStatus;
  const Platform::FileIO::ReadResult read =
      Platform::FileIO::ReadRegularFile(file, kMaxWindowStateBytes);
  // The normal case on a first run, so it gives no warning.
  if (read.status == ReadStatus::Missing) return defaults;
  if (read.status == ReadStatus::TooLarge ||
      (read.status == ReadStatus::Read &&
       !Platform::FileIO::JsonNestingWithin(read.bytes, kMaxWindowStateNesting))) {
    warn(file.string() + " is damaged: the window opens at its default size");
    return defaults;
  }
  // Files that cannot be read or are not regular end here.
  if (read.status != ReadStatus::Read) {
    warn("cannot read " + file.string() + " (it " + read.error +
         "): the window opens at its default size");
    return defaults;
  }
  bool damaged = false;
  WindowState state = ParseWindowState(read.bytes, defaults, &damaged);
  if (damaged) warn(file.string() + " is damaged: the window opens at its default size");
  return state;
}

bool SaveWindowState(const std::filesystem::path& file, const WindowState& state,
                     const std::function<void(const std::string&)>& warn) {
  // Filled in when the write fails, and quoted in the warning.
  std::string error;
  if (!Platform::FileIO::WriteAtomically(file, FormatWindowState(state), &error)) {
    warn("cannot write " + file.string() + " (" + error + "): the window's size is not remembered");
    return false;
  }
  return true;
}

}  // namespace Corvanta::Tessellon::App
