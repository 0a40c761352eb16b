#pragma once
// Timed input for a run of the game: one event a line, each at a time in seconds. Parsing is a
// pure function (tests and a fuzzer call it); ScriptPlayer hands out the events as the game's
// clock reaches them. The format is described in the README ("Scripts"):
//
//   # a comment                     blank lines and lines starting with '#' are skipped
//   0.5  press 270 480              pointer down at x 270, y 480: pixels from the top left
//   +0.3 release 380 480            "+T": T seconds after the previous line
//   1.5  tap 60 75                  press and release in the same frame
//   1.5  move 100 100               pointer moves (no button change)
//   2    key back                   back (Escape) or menu (F1)
//   2    key right                  a navigation key: up, down, left, right, enter, space, tab
//   2    type Ana María             the rest of the line typed into the focused input field
//   2    erase 3                    Backspace, N times (default 1)
//   3    screenshot board.png       the frame drawn then, as PNG
//   4    quit                       the game quits after that frame
//
// A bad line raises ScriptError naming the script and the line; the game exits with code 2.
// The words of the line that the message quotes are shown with control characters escaped
// and cut to 40 characters. A byte-order mark at the start of the text is skipped.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "platform/input.h"
#include "platform/math_types.h"

namespace Corvanta::Tessellon::App {

class ScriptError : public ArgumentError {
 public:
  ScriptError(const std::string& source, int line, const std::string& why)
      : ArgumentError(source + ":" + std::to_string(line) + ": " + why, "--script"), _line(line) {}
  int Line() const { return _line; }

 private:
  int _line;
};

struct ScriptEvent {
  enum class Kind { Press, Release, Tap, Move, Back, Menu, Key, Type, Erase, Screenshot, Quit };
  double time = 0;  // seconds from the start of the run
  Kind kind = Kind::Quit;
  Platform::Vector2 position{};              // pixels from the top-left corner, y downwards
  std::string text;                          // Type: the text; Screenshot: the file
  int count = 1;                             // Erase
  int line = 0;                              // line in the script, for messages
  Platform::Key key = Platform::Key::Enter;  // Key
  friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

struct Script {
  std::vector<ScriptEvent> events;  // in time order
  bool Quits() const;
};

// A script is a small text: larger files and longer lines are refused, not read into memory.
inline constexpr std::size_t kMaxScriptBytes = 16 << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

// `source` names the script in messages (its file name).
Script ParseScript(std::string_view text, const std::string& source);
// Reads and parses a regular file of at most kMaxScriptBytes; a missing, unreadable or too
// large file, a folder, a pipe or a device raises ArgumentError naming --script.
Script LoadScript(const std::filesystem::path& file);

// Hands out the events whose time has come, each once.
class ScriptPlayer {
 public:
  struct Due {
    Platform::InputFrame input;  // positions in the platform's form (origin lower left)
    std::vector<std::string> screenshots;
    bool quit = false;
  };

  explicit ScriptPlayer(Script script) : _script(std::move(script)) {}
  // The events at or before `now` not handed out yet; `screenHeight` turns their top-left
  // positions into the platform's.
  Due Take(double now, int screenHeight);
  bool Finished() const { return _next >= _script.events.size(); }

 private:
  Script _script;
  std::size_t _next = 0;
};

}  // namespace Corvanta::Tessellon::App
