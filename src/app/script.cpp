#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/command_line.h"

namespace Corvanta::Tessellon::App {

namespace {

using Kind = ScriptEvent::Kind;

// Longest run a script may describe: a time past it is a typing mistake.
constexpr double LONGEST_SCRIPT_SECONDS = 24 * 3600.0;

struct Words {
  std::string_view rest;
  // The next word, or empty at the end of the line.
  std::string_view Next() {
    auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
      rest = {};
      return {};
    }
    rest.remove_prefix(start);
    auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
  }
  // What is left, without the blanks around it.
  std::string_view Remainder() const {
    auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    auto end = rest.find_last_not_of(" \t");
    return rest.substr(start, end - start + 1);
  }
};

class LineParser {
 public:
  LineParser(const std::string& source, int line) : _source(source), _line(line) {}

  [[noreturn]] void Fail(const std::string& why) const { throw ScriptError(_source, _line, why); }

  double Number(std::string_view word, const char* what) const {
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(value))
      Fail(std::string(what) + " \"" + std::string(word) + "\" is not a number");
    return value;
  }

  Platform::Vector2 Position(Words& words) const {
    std::string_view x = words.Next(), y = words.Next();
    if (x.empty() || y.empty()) Fail("a position needs two numbers: X Y");
    const double px = Number(x, "x"), py = Number(y, "y");
    if (px < 0 || py < 0) Fail("a position is in pixels from the top-left corner: not below 0");
    // Checked before the narrowing to float, which would turn a huge number into infinity.
    if (px > MAX_WINDOW_SIDE || py > MAX_WINDOW_SIDE)
      Fail("a position lies within the window: at most " + std::to_string(MAX_WINDOW_SIDE));
    return {static_cast<float>(px), static_cast<float>(py)};
  }

  void End(Words& words) const {
    if (std::string_view extra = words.Next(); !extra.empty())
      Fail("unexpected \"" + std::string(extra) + "\" at the end of the line");
  }

 private:
  const std::string& _source;
  int _line;
};

const std::map<std::string_view, Platform::Key, std::less<>> NAVIGATION_KEYS = {
    {"up", Platform::Key::Up},       {"down", Platform::Key::Down},
    {"left", Platform::Key::Left},   {"right", Platform::Key::Right},
    {"enter", Platform::Key::Enter}, {"space", Platform::Key::Space},
    {"tab", Platform::Key::Tab},
};

const std::map<std::string_view, Kind, std::less<>> COMMANDS = {
    {"press", Kind::Press}, {"release", Kind::Release},
    {"tap", Kind::Tap},     {"move", Kind::Move},
    {"key", Kind::Back},    {"type", Kind::Type},
    {"erase", Kind::Erase}, {"screenshot", Kind::Screenshot},
    {"quit", Kind::Quit},
};

}  // namespace

bool Script::Quits() const {
  for (const ScriptEvent& e : events)
    if (e.kind == Kind::Quit) return true;
  return false;
}

Script ParseScript(std::string_view text, const std::string& source) {
  Script script;
  double previous = 0;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    auto newline = text.find('\n');
    std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    Words words{raw};
    std::string_view first = words.Next();
    if (first.empty() || first.starts_with('#')) continue;
    const LineParser parse(source, lineNumber);

    ScriptEvent event;
    event.line = lineNumber;
    const bool relative = first.starts_with('+');
    const double time = parse.Number(relative ? first.substr(1) : first, "time");
    if (time < 0) parse.Fail("time " + std::string(first) + " is below 0");
    event.time = relative ? previous + time : time;
    if (event.time < previous)
      parse.Fail("time " + std::string(first) + " is before the previous line's");
    if (event.time > LONGEST_SCRIPT_SECONDS)
      parse.Fail("time " + std::string(first) + " is past a day");

    std::string_view command = words.Next();
    if (command.empty()) parse.Fail("a command is missing after the time");
    auto found = COMMANDS.find(command);
    if (found == COMMANDS.end()) parse.Fail("unknown command \"" + std::string(command) + "\"");
    event.kind = found->second;
    switch (event.kind) {
      case Kind::Press:
      case Kind::Release:
      case Kind::Tap:
      case Kind::Move:
        event.position = parse.Position(words);
        parse.End(words);
        break;
      case Kind::Back: {
        std::string_view key = words.Next();
        if (key == "menu") {
          event.kind = Kind::Menu;
        } else if (auto navigation = NAVIGATION_KEYS.find(key);
                   navigation != NAVIGATION_KEYS.end()) {
          event.kind = Kind::Key;
          event.key = navigation->second;
        } else if (key != "back") {
          parse.Fail("key must be back, menu, up, down, left, right, enter, space or tab, not \"" +
                     std::string(key) + "\"");
        }
        parse.End(words);
        break;
      }
      case Kind::Type:
        event.text = std::string(words.Remainder());
        if (event.text.empty()) parse.Fail("type needs the text to type");
        break;
      case Kind::Erase:
        if (std::string_view n = words.Next(); !n.empty()) {
          const double count = parse.Number(n, "count");
          if (count < 1 || count > 1000 || count != std::floor(count))
            parse.Fail("erase count \"" + std::string(n) +
                       "\" is not a whole number from 1 to 1000");
          event.count = static_cast<int>(count);
        }
        parse.End(words);
        break;
      case Kind::Screenshot:
        event.text = std::string(words.Remainder());
        if (event.text.empty()) parse.Fail("screenshot needs a file name");
        break;
      case Kind::Menu:
      case Kind::Key:
      case Kind::Quit:
        parse.End(words);
        break;
    }
    previous = event.time;
    script.events.push_back(std::move(event));
  }
  return script;
}

Script LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ArgumentError("--script: cannot read " + file.string(), "--script");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ArgumentError("--script: cannot read " + file.string(), "--script");
  return ParseScript(text.str(), file.string());
}

ScriptPlayer::Due ScriptPlayer::Take(double now, int screenHeight) {
  using PointerKind = Platform::InputFrame::PointerEvent::Kind;
  Due due;
  auto pointer = [&](PointerKind kind, Platform::Vector2 p) {
    due.input.pointer.push_back({kind, 0, {p.x, static_cast<float>(screenHeight) - p.y}});
  };
  for (; _next < _script.events.size() && _script.events[_next].time <= now; ++_next) {
    const ScriptEvent& e = _script.events[_next];
    switch (e.kind) {
      case Kind::Press:
        pointer(PointerKind::Down, e.position);
        break;
      case Kind::Release:
        pointer(PointerKind::Up, e.position);
        break;
      case Kind::Tap:
        pointer(PointerKind::Down, e.position);
        pointer(PointerKind::Up, e.position);
        break;
      case Kind::Move:
        pointer(PointerKind::Move, e.position);
        break;
      case Kind::Back:
        due.input.backKey = true;
        break;
      case Kind::Menu:
        due.input.menuKey = true;
        break;
      case Kind::Key:
        due.input.keys.push_back(e.key);
        break;
      case Kind::Type:
        due.input.typedText += e.text;
        break;
      case Kind::Erase:
        due.input.backspaces += e.count;
        break;
      case Kind::Screenshot:
        due.screenshots.push_back(e.text);
        break;
      case Kind::Quit:
        due.quit = true;
        break;
    }
  }
  return due;
}

}  // namespace Corvanta::Tessellon::App
