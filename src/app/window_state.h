#pragma once
// The game window's size, position and full-screen state, kept across runs in a file of its
// own in the settings folder (window.json), apart from the game's preferences:
//   {"width": 540, "height": 960, "x": 100, "y": 80, "fullscreen": false}
// The size is the window's when not full screen. A missing, damaged or out-of-range file, or
// field, leaves the defaults; the file is written whole or not at all (FileIO::WriteAtomically:
// a synced temporary, renamed; through a symbolic link, beside its target). A file larger than
// kMaxWindowStateBytes or nested deeper than kMaxWindowStateNesting is damaged, refused
// before it is parsed; a pipe or a device is not read.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Corvanta::Tessellon::App {

struct WindowState {
  int width = 540;
  int height = 960;
  std::optional<int> x, y;  // none: centred
  bool fullscreen = false;
  friend bool operator==(const WindowState&, const WindowState&) = default;
};

inline constexpr const char* kWindowStateFile = "window.json";
inline constexpr std::size_t kMaxWindowStateBytes = 64 * 1024;
inline constexpr int kMaxWindowStateNesting = 8;

// The state in `text`; fields that are missing or unusable keep the value of `defaults`. Sets
// `damaged` when the text is not a JSON object.
WindowState ParseWindowState(std::string_view text, const WindowState& defaults,
                             bool* damaged = nullptr);
std::string FormatWindowState(const WindowState& state);

// Reads `file`; a file that does not exist gives `defaults` silently, one that cannot be read or
// is damaged gives them with a warning.
WindowState LoadWindowState(const std::filesystem::path& file, const WindowState& defaults,
                            const std::function<void(const std::string&)>& warn);
// Writes `file` (making its folder); false, with a warning, when it cannot.
bool SaveWindowState(const std::filesystem::path& file, const WindowState& state,
                     const std::function<void(const std::string&)>& warn);

}  // namespace Corvanta::Tessellon::App
