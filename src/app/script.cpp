/*
 * Reads a script into a list of timed events and replays it against the game's clock. LoadScript
 * reads the file and ParseScript takes it line by line: Words cuts a line into pieces, and
 * LineParser checks them and throws ScriptError with the line's number. ParseScript refuses a time
 * that goes backwards, so the events are in time order. ScriptPlayer::Take depends on that order,
 * because it moves one cursor forward and stops at the first event that is not due.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>

#include "app/command_line.h"
#include "platform/file_io.h"

namespace Corvanta::Tessellon::App {

namespace {

using Kind = ScriptEvent::Kind;

// Longest run a script may describe: a time past it is a typing mistake.
constexpr double kLongestScriptSeconds = 24 * 3600.0;
// A word of a bad line is shown up to this many characters in the message.
constexpr std::size_t kShownWordCharacters = 40;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence at the start of `text` that encodes a printable
// character, or 0 for a control character (C0, DEL, C1) or a byte that starts no valid
// sequence.
std::size_t PrintableSequence(std::string_view text) {
  // `text` must not be empty, since the first byte is read at once. The cast matters where char is
  // signed: bytes from 0x80 up would otherwise compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x20 || first == 0x7f) return 0;
  if (first < 0x80) return 1;
  // 0xc0 and 0xc1 could only start an overlong form, and bytes above 0xf4 would encode past
  // 0x10ffff, so none of them is accepted as a first byte.
  std::size_t length = first >= 0xc2 && first <= 0xdf   ? 2
                       : first >= 0xe0 && first <= 0xef ? 3
                       : first >= 0xf0 && first <= 0xf4 ? 4
                                                        : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(i) & 0xc0) != 0x80) return 0;
  // Drops the length marker from the first byte, and each later byte adds six bits. For c3 b1 the
  // mask is 0x1f, leaving 3, and 3 << 6 | 0x31 gives 0xf1, the letter ñ.
  uint32_t code = first & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) code = code << 6 | (byte(i) & 0x3f);
  // The smallest code that needs each length, indexed by that length. The bytes e0 80 80 decode to
  // 0, below 0x800, and are refused as overlong. Surrogates are refused in the same test.
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  if (code >= 0x80 && code <= 0x9f) return 0;  // C1 controls: a terminal acts on them too
  return length;
}

// A message about a line, safe to print on a terminal: control characters and bytes that are
// not UTF-8 shown as \xNN, and every word cut to kShownWordCharacters characters.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t inWord = 0;
  while (!text.empty()) {
    const std::size_t length = PrintableSequence(text);
    const bool blank = text.front() == ' ';
    // Counts characters, not bytes, and only a space starts a new word. An escaped byte counts as
    // one although it prints as four characters.
    inWord = blank ? 0 : inWord + 1;
    if (inWord <= kShownWordCharacters) {
      if (length > 0) {
        out.append(text.substr(0, length));
      } else {
        const auto byte = static_cast<unsigned char>(text.front());
        // A byte 0x1b, which starts terminal commands, comes out as the four characters \x1b.
        out.append("\\x").push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xf]);
      }
    } else if (inWord == kShownWordCharacters + 1) {
      // Written once, at the 41st character. The rest of the word is passed over, so a word of 50
      // characters shows 40 and the dots.
      out.append("...");
    }
    // A bad byte is skipped alone, so a valid sequence right after it is still recognised.
    text.remove_prefix(length > 0 ? length : 1);
  }
  return out;
}

// A cursor over one line. It holds views into the script's text and copies nothing, so that text
// must outlive it and the words it returns.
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
    // Without a further blank `end` is npos and the word runs to the end of the line. Otherwise
    // the blank stays in `rest` and the next call skips it.
    auto end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
  }
  // What is left, without the blanks around it.
  std::string_view Remainder() const {
    // Does not move the cursor. Blanks inside the text are kept, so "  Ana  María " gives "Ana
    // María" with both inner spaces.
    auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    auto end = rest.find_last_not_of(" \t");
    return rest.substr(start, end - start + 1);
  }
};

// Checks the words of one line and reports errors under its number. It keeps a reference to the
// source name, so the name must outlive it.
class LineParser {
 public:
  LineParser(const std::string& source, int line) : _source(source), _line(line) {}

  // The words of the line that `why` quotes are shown escaped and cut.
  [[noreturn]] void Fail(const std::string& why) const {
    throw ScriptError(_source, _line, Printable(why));
  }

  // The whole word has to be used up: "1.5x" stops at the x and is refused. from_chars also reads
  // "inf" and "nan", which the finite test turns away, and it takes no leading '+', so ParseScript
  // removes that first.
  double Number(std::string_view word, const char* what) const {
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
        !std::isfinite(value))
      Fail(std::string(what) + " \"" + std::string(word) + "\" is not a number");
    return value;
  }

  // Takes exactly two words and leaves the rest of the line for End to refuse.
  Platform::Vector2 Position(Words& words) const {
    std::string_view x = words.Next(), y = words.Next();
    if (x.empty() || y.empty()) Fail("a position needs two numbers: X Y");
    const double px = Number(x, "x"), py = Number(y, "y");
    if (px < 0 || py < 0) Fail("a position is in pixels from the top-left corner: not below 0");
    // Checked before the narrowing to float, which would turn a huge number into infinity.
    if (px > kMaxWindowSide || py > kMaxWindowSide)
      Fail("a position lies within the window: at most " + std::to_string(kMaxWindowSide));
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

const std::map<std::string_view, Platform::Key, std::less<>> kNavigationKeys = {
    {"up", Platform::Key::Up},       {"down", Platform::Key::Down},
    {"left", Platform::Key::Left},   {"right", Platform::Key::Right},
    {"enter", Platform::Key::Enter}, {"space", Platform::Key::Space},
    {"tab", Platform::Key::Tab},
};

// "key" stands as Back only until ParseScript has read the key's name, which may change the kind
// to Menu or Key.
const std::map<std::string_view, Kind, std::less<>> kCommands = {
    {"press", Kind::Press}, {"release", Kind::Release},
    {"tap", Kind::Tap},     {"move", Kind::Move},
    {"key", Kind::Back},    {"type", Kind::Type},
    {"erase", Kind::Erase}, {"screenshot", Kind::Screenshot},
    {"quit", Kind::Quit},
};

}  // namespace

// A quit anywhere in the script counts. RunGame accepts it as the end that a run without a window
// needs.
bool Script::Quits() const {
  for (const ScriptEvent& e : events)
    if (e.kind == Kind::Quit) return true;
  return false;
}

Script ParseScript(std::string_view text, const std::string& source) {
  Script script;
  double previous = 0;
  int lineNumber = 0;
  // Editors that save UTF-8 "with signature" start the file with a byte-order mark.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    // Blank and comment lines count too, so that messages give the number an editor shows.
    ++lineNumber;
    auto newline = text.find('\n');
    std::string_view raw = text.substr(0, newline);
    // The last line may lack a newline. The text is then emptied, which ends the loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Files with Windows line ends leave a '\r' here, which would otherwise become part of the
    // last word.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Tested before comments are skipped, so an overlong comment is refused as well.
    if (raw.size() > kMaxScriptLineBytes)
      throw ScriptError(
          source, lineNumber,
          "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");

    Words words{raw};
    std::string_view first = words.Next();
    // '#' marks a comment only at the start of a line. Later on it is ordinary text, for example
    // in a file name.
    if (first.empty() || first.starts_with('#')) continue;
    const LineParser parse(source, lineNumber);

    ScriptEvent event;
    event.line = lineNumber;
    const bool relative = first.starts_with('+');
    const double time = parse.Number(relative ? first.substr(1) : first, "time");
    if (time < 0) parse.Fail("time " + std::string(first) + " is below 0");
    // After a line at 0.5, "+0.3" gives 0.8. "+-1" is already refused above, because the part
    // after the plus is below 0.
    event.time = relative ? previous + time : time;
    // Equal times are allowed, and such events keep the order of their lines.
    if (event.time < previous)
      parse.Fail("time " + std::string(first) + " is before the previous line's");
    if (event.time > kLongestScriptSeconds)
      parse.Fail("time " + std::string(first) + " is past a day");

    std::string_view command = words.Next();
    if (command.empty()) parse.Fail("a command is missing after the time");
    auto found = kCommands.find(command);
    if (found == kCommands.end()) parse.Fail("unknown command \"" + std::string(command) + "\"");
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
          // Menu and navigation keys get their own kind here, while "back" keeps the one from the
          // table.
          event.kind = Kind::Menu;
        } else if (auto navigation = kNavigationKeys.find(key);
                   navigation != kNavigationKeys.end()) {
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
        // Takes the rest of the line as it stands, inner blanks included, so there is nothing left
        // for End to check.
        event.text = std::string(words.Remainder());
        if (event.text.empty()) parse.Fail("type needs the text to type");
        break;
      case Kind::Erase:
        // Without a number the event keeps its default count of 1.
        if (std::string_view n = words.Next(); !n.empty()) {
          const double count = parse.Number(n, "count");
          // The range is tested before the cast to int. 2.5 is refused because its floor is 2.
          if (count < 1 || count > 1000 || count != std::floor(count))
            parse.Fail("erase count \"" + std::string(n) +
                       "\" is not a whole number from 1 to 1000");
          event.count = static_cast<int>(count);
        }
        parse.End(words);
        break;
      case Kind::Screenshot:
        // The rest of the line is the name, so file names may contain spaces.
        event.text = std::string(words.Remainder());
        if (event.text.empty()) parse.Fail("screenshot needs a file name");
        break;
      // No command in the table has the kind Menu or Key, so only quit arrives here.
      case Kind::Menu:
      case Kind::Key:
      case Kind::Quit:
        parse.End(words);
        break;
    }
    // Only lines with an event reach this point, so "+T" counts from the last event and not from a
    // comment between them.
    previous = event.time;
    script.events.push_back(std::move(event));
  }
  return script;
}

Script LoadScript(const std::filesystem::path& file) {
  using Platform::FileIO::ReadStatus;
  const Platform::FileIO::ReadResult read =
      Platform::FileIO::ReadRegularFile(file, kMaxScriptBytes);
  switch (read.status) {
    case ReadStatus::Read:
      return ParseScript(read.bytes, file.string());
    case ReadStatus::Missing:
      throw ArgumentError("--script: cannot read " + file.string() + ": no such file", "--script");
    case ReadStatus::Unreadable:
      throw ArgumentError("--script: cannot read " + file.string() + ": " + read.error, "--script");
    // For these two, `read.error` continues the sentence after the file's name, so they share the
    // throw below.
    case ReadStatus::TooLarge:
    case ReadStatus::NotRegular:
      break;
  }
  throw ArgumentError("--script: " + file.string() + " " + read.error, "--script");
}

ScriptPlayer::Due ScriptPlayer::Take(double now, int screenHeight) {
  using PointerKind = Platform::InputFrame::PointerEvent::Kind;
  Due due;
  auto pointer = [&](PointerKind kind, Platform::Vector2 p) {
    // Flips y from the top edge to the bottom: on a screen 960 high, y 75 becomes 885.
    due.input.pointer.push_back({kind, 0, {p.x, static_cast<float>(screenHeight) - p.y}});
  };
  // The cursor never goes back, so each event is handed out once. A long frame may receive several
  // events together, in script order.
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
        // Both events land in one frame, press first.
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
        // Texts due in the same frame are joined, and erase counts are added up in the same way.
        due.input.typedText += e.text;
        break;
      case Kind::Erase:
        due.input.backspaces += e.count;
        break;
      case Kind::Screenshot:
        due.screenshots.push_back(e.text);
        break;
      case Kind::Quit:
        // The loop goes on after a quit, so later events that are already due are still handed out
        // with it.
        due.quit = true;
        break;
    }
  }
  return due;
}

}  // namespace Corvanta::Tessellon::App
