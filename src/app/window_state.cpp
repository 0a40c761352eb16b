#include "app/window_state.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/command_line.h"

namespace Corvanta::Tessellon::App {

namespace {

// Window positions beyond this are no screen's: a hand-edited or damaged file.
constexpr int FARTHEST_POSITION = 1 << 16;

std::optional<int> Whole(const nlohmann::json& object, const char* key, int low, int high) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  const auto value = found->get<long long>();
  if (value < low || value > high) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

WindowState ParseWindowState(std::string_view text, const WindowState& defaults, bool* damaged) {
  WindowState state = defaults;
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (damaged) *damaged = !json.is_object();
  if (!json.is_object()) return state;
  const auto width = Whole(json, "width", 1, MAX_WINDOW_SIDE);
  const auto height = Whole(json, "height", 1, MAX_WINDOW_SIDE);
  if (width && height) {  // half a size is no size
    state.width = *width;
    state.height = *height;
  }
  const auto x = Whole(json, "x", -FARTHEST_POSITION, FARTHEST_POSITION);
  const auto y = Whole(json, "y", -FARTHEST_POSITION, FARTHEST_POSITION);
  if (x && y) {
    state.x = x;
    state.y = y;
  }
  if (const auto found = json.find("fullscreen"); found != json.end() && found->is_boolean())
    state.fullscreen = found->get<bool>();
  return state;
}

std::string FormatWindowState(const WindowState& state) {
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
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return defaults;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    warn("cannot read " + file.string() + ": the window opens at its default size");
    return defaults;
  }
  bool damaged = false;
  WindowState state = ParseWindowState(text.str(), defaults, &damaged);
  if (damaged) warn(file.string() + " is damaged: the window opens at its default size");
  return state;
}

bool SaveWindowState(const std::filesystem::path& file, const WindowState& state,
                     const std::function<void(const std::string&)>& warn) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << FormatWindowState(state);
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      warn("cannot write " + file.string() + ": the window's size is not remembered");
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    warn("cannot write " + file.string() + ": the window's size is not remembered");
    return false;
  }
  return true;
}

}  // namespace Corvanta::Tessellon::App
