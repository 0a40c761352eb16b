/*
 * Follows a script from its text to the input frames it produces. Tables of good and bad text go
 * through ParseScript, real files through LoadScript, and a ScriptPlayer hands parsed events out
 * against a clock. Good cases compare event lists with the line each event came from, while bad
 * ones catch ScriptError and check its line, parameter name and message. Trouble with the file
 * itself has to arrive as an ArgumentError that is not a ScriptError, so that a caller can tell an
 * unusable file from a faulty line.
 */
#include "app/script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>

namespace Corvanta::Tessellon::App {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = ScriptEvent::Kind;
using Pointer = Platform::InputFrame::PointerEvent::Kind;

using PointerAt = std::tuple<Pointer, float, float>;

// Flattens a frame's pointer events into tuples, which gmock can compare and print without needing
// any operators on the event type.
std::vector<PointerAt> Pointers(const Platform::InputFrame& frame) {
  std::vector<PointerAt> out;
  for (const auto& p : frame.pointer) out.emplace_back(p.kind, p.position.x, p.position.y);
  return out;
}

// The parameters are ordered by how often a case needs them, so the line comes early and the rest
// may be left out. The default count of 1 is what a bare "erase" parses to.
ScriptEvent Event(double time, Kind kind, int line, Platform::Vector2 at = {},
                  std::string text = {}, int count = 1) {
  // The braces follow the field order of ScriptEvent, where line comes after count. They do not
  // set key, so KeyEvent assigns it afterwards.
  return {time, kind, at, std::move(text), count, line};
}

ScriptEvent KeyEvent(double time, Platform::Key key, int line) {
  ScriptEvent e = Event(time, Kind::Key, line);
  e.key = key;
  return e;
}

struct GoodCase {
  const char* name;
  const char* text;
  std::vector<ScriptEvent> events;
  // gtest finds this by argument-dependent lookup and prints the case name in place of a dump of
  // the object's bytes.
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
};

class GoodScript : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodScript, GivesTheEvents) {
  EXPECT_EQ(ParseScript(GetParam().text, "s.txt").events, GetParam().events);
}

// Relative times add to the line before: after 1, "+0.25" gives 1.25 and "+0" gives 1.25 again,
// and both are exact in binary, so plain equality holds. Several lines may share one time. The
// keys back and menu become kinds of their own, the others Kind::Key. Text loses its outer blanks
// but keeps double spaces within, and the carriage return of a CRLF line belongs to neither a file
// name nor a command.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodScript,
    ::testing::Values(
        GoodCase{"Empty", "", {}},
        GoodCase{"CommentsAndBlanks", "# a game\n\n   \n  # indented\n", {}},
        GoodCase{"Pointer",
                 "0 press 10 20\n0.5 release 30.5 40\n1 tap 1 2\n1 move 3 4",
                 {Event(0, Kind::Press, 1, {10, 20}), Event(0.5, Kind::Release, 2, {30.5f, 40}),
                  Event(1, Kind::Tap, 3, {1, 2}), Event(1, Kind::Move, 4, {3, 4})}},
        GoodCase{"RelativeTimes",
                 "1 key back\n+0.25 key menu\n+0 quit",
                 {Event(1, Kind::Back, 1), Event(1.25, Kind::Menu, 2), Event(1.25, Kind::Quit, 3)}},
        GoodCase{"NavigationKeys",
                 "1 key up\n1 key down\n1 key left\n1 key right\n2 key enter\n2 key space\n"
                 "3 key tab",
                 {KeyEvent(1, Platform::Key::Up, 1), KeyEvent(1, Platform::Key::Down, 2),
                  KeyEvent(1, Platform::Key::Left, 3), KeyEvent(1, Platform::Key::Right, 4),
                  KeyEvent(2, Platform::Key::Enter, 5), KeyEvent(2, Platform::Key::Space, 6),
                  KeyEvent(3, Platform::Key::Tab, 7)}},
        GoodCase{"TextKeepsInnerSpacesAndAccents",
                 "2 type  Ana  María ×  \n3 erase\n4 erase 3",
                 {Event(2, Kind::Type, 1, {}, "Ana  María ×"), Event(3, Kind::Erase, 2),
                  Event(4, Kind::Erase, 3, {}, {}, 3)}},
        GoodCase{
            "Screenshot",
            "\t5\tscreenshot  out/board one.png\r\n6 quit\r\n",
            {Event(5, Kind::Screenshot, 1, {}, "out/board one.png"), Event(6, Kind::Quit, 2)}}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct BadCase {
  const char* name;
  // Owned, because the over-long lines are built at run time.
  std::string text;
  int line;             // the line the error names
  const char* message;  // part of the message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class BadScript : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadScript, NamesTheLine) {
  try {
    ParseScript(GetParam().text, "game.txt");
    // Reached only if the parse returned normally. FAIL records the failure and leaves the test
    // body, so nothing below runs.
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Line(), GetParam().line);
    EXPECT_EQ(e.ParamName(), "--script");
    EXPECT_THAT(e.what(), HasSubstr("game.txt:" + std::to_string(GetParam().line) + ": "));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScript,
    ::testing::Values(
        BadCase{"NoTime", "press 1 2", 1, "time \"press\" is not a number"},
        BadCase{"OnlyTime", "# c\n1", 2, "command is missing"},
        BadCase{"UnknownCommand", "1 jump", 1, "unknown command \"jump\""},
        BadCase{"NegativeTime", "-1 quit", 1, "below 0"},
        BadCase{"NegativeRelative", "1 quit\n+-1 quit", 2, "below 0"},
        BadCase{"NotANumberTime", "nan quit", 1, "not a number"},
        BadCase{"InfiniteTime", "inf quit", 1, "not a number"},
        BadCase{"BackInTime", "2 key back\n\n1 key back", 3, "before the previous line"},
        BadCase{"TooLate", "100000 quit", 1, "past a day"},
        BadCase{"OneCoordinate", "1 press 10", 1, "two numbers"},
        BadCase{"WordCoordinate", "1 tap 10 ten", 1, "y \"ten\" is not a number"},
        BadCase{"NegativeCoordinate", "1 release -1 5", 1, "not below 0"},
        BadCase{"ExtraWord", "0 press 1 2 3", 1, "unexpected \"3\""},
        BadCase{"UnknownKey", "0 key jump", 1,
                "back, menu, up, down, left, right, enter, space or tab, not "
                "\"jump\""},
        BadCase{"NoKey", "0 key", 1, "back, menu, up"},
        BadCase{"ShiftedKeyName", "0 key Enter", 1, "not \"Enter\""},
        BadCase{"KeyWithWord", "0 key up 2", 1, "unexpected \"2\""},
        BadCase{"EmptyType", "0 type   ", 1, "text to type"},
        BadCase{"EraseZero", "0 erase 0", 1, "whole number from 1"},
        BadCase{"EraseFraction", "0 erase 1.5", 1, "whole number"},
        BadCase{"NoScreenshotFile", "0 screenshot", 1, "file name"},
        BadCase{"QuitWithWord", "0 quit now", 1, "unexpected \"now\""},
        BadCase{"LineTooLong", "0 type " + std::string(4090, 'x'), 1, "longer than 4096 bytes"},
        BadCase{"LongLineAfterGoodOnes", "0 quit\n# " + std::string(5000, '#'), 2,
                "longer than 4096 bytes"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A bad line is echoed safely: control characters escaped, bytes that are not UTF-8
// escaped, every word cut, so that a message never drives the terminal or floods it.
struct ShownCase {
  const char* name;
  std::string text;
  std::string shown;  // part of the message
};

class ShownWordTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownWordTest, IsEscapedAndCut) {
  try {
    ParseScript(GetParam().text, "game.txt");
    FAIL() << "accepted";
  } catch (const ScriptError& e) {
    const std::string message = e.what();
    EXPECT_THAT(message, HasSubstr(GetParam().shown));
    // The loop variable is unsigned because the bytes of accented letters are above 0x7f and would
    // be negative in a signed char. Delete, 0x7f, passes this check, so BellAndDelete covers it
    // through its expected text.
    for (unsigned char c : message) EXPECT_GE(c, 0x20) << message;
    // Bounds the whole message, not just the echoed word: LongWord feeds in 3000 letters.
    EXPECT_LT(message.size(), 120u) << message;
  }
}

// In NotUtf8, 0xc3 opens a two-byte character but "(" cannot continue it, so only the 0xc3 is
// escaped. In C1Control the two bytes are valid UTF-8 for a control character and both are
// escaped. That literal is split because the "b" after \x9b would otherwise be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Words, ShownWordTest,
    ::testing::Values(ShownCase{"EscapeSequence", "1 \x1b[2J\x1b[31mjump",
                                "command \"\\x1b[2J\\x1b[31mjump\""},
                      ShownCase{"BellAndDelete", "1 tap \x07\x7f 1", "x \"\\x07\\x7f\" is not"},
                      ShownCase{"NotUtf8", "1 \xff\xc3(", "command \"\\xff\\xc3(\""},
                      ShownCase{"C1Control",
                                "1 a\xc2\x9b"
                                "b",
                                "command \"a\\xc2\\x9bb\""},
                      ShownCase{"AccentsStay", "1 sauté", "command \"sauté\""},
                      ShownCase{"LongWord", "1 " + std::string(3000, 'w'),
                                "command \"" + std::string(39, 'w') + "..."}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ParseScript, SkipsAByteOrderMarkAtTheStartOnly) {
  // The literal is split after \xBF because the digit 1 would otherwise extend the hex escape.
  EXPECT_EQ(ParseScript("\xEF\xBB\xBF"
                        "1 quit\n",
                        "s.txt")
                .events,
            std::vector<ScriptEvent>{Event(1, Kind::Quit, 1)});
  // On a later line the same three bytes are not skipped, and the line is refused.
  EXPECT_THROW(ParseScript("1 quit\n\xEF\xBB\xBF"
                           "2 quit\n",
                           "s.txt"),
               ScriptError);
}

TEST(ParseScript, TakesALineOfTheLongestLength) {
  // "0 type " takes 7 bytes, so the line is exactly 4096 long. The "\r\n" added below must not
  // count towards it.
  const std::string text(4096 - 7, 'a');
  const auto events = ParseScript("0 type " + text + "\r\n", "s.txt").events;
  // An assertion, since events[0] below must not be read from an empty list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, text);
}

// What --script refuses before reading a byte of it.
struct UnloadableCase {
  const char* name;
  // Sets up what the case needs inside dir and returns the path to load, which may lie elsewhere.
  std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
  const char* message;
};

class UnloadableScriptTest : public ::testing::TestWithParam<UnloadableCase> {};

TEST_P(UnloadableScriptTest, IsRefusedNamingTheFile) {
  std::string dirName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // The name of a parameterised test holds a slash, as in "IsRefusedNamingTheFile/Folder", which
  // would otherwise split the path into two folders.
  for (char& c : dirName)
    if (c == '/') c = '_';
  // The process id keeps test processes running at the same time out of each other's folders.
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ("unloadable-" + std::to_string(::getpid()) + "-" + dirName);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = GetParam().make(dir);
  try {
    LoadScript(file);
    FAIL() << "loaded";
  } catch (const ScriptError&) {
    // This handler comes before the one for ArgumentError, so that an error about a line of the
    // file is not taken for a refusal of the file.
    FAIL() << "read as a script";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "--script");
    EXPECT_THAT(e.what(), HasSubstr(file.string()));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
  std::filesystem::remove_all(dir);
}

// /dev/zero never ends, so a loader that read first and checked later would not get to the end of
// it.
INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableScriptTest,
    ::testing::Values(
        UnloadableCase{"Folder", [](const std::filesystem::path& d) { return d; }, "is a folder"},
        UnloadableCase{
            "Device",
            [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
            "is not a regular file"},
        UnloadableCase{"Pipe",
                       [](const std::filesystem::path& d) {
                         ::mkfifo((d / "pipe").c_str(), 0600);
                         // Nothing writes to this pipe, so an ordinary open for reading would wait
                         // forever. The kind of file has to be checked before opening.
                         return d / "pipe";
                       },
                       "is not a regular file"},
        UnloadableCase{"OverSixteenMebibytes",
                       [](const std::filesystem::path& d) {
                         // The temporary stream closes at the end of this statement, so the text
                         // is in the file before the resize.
                         std::ofstream(d / "big.txt") << "0 quit\n";
                         // One byte past the limit; the added bytes read as zeros.
                         std::filesystem::resize_file(d / "big.txt", kMaxScriptBytes + 1);
                         return d / "big.txt";
                       },
                       "is larger than 16777216 bytes"},
        UnloadableCase{"Missing", [](const std::filesystem::path& d) { return d / "none.txt"; },
                       "cannot read"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(LoadScript, NamesAFileThatCannotBeRead) {
  try {
    LoadScript("/nonexistent/script.txt");
    FAIL() << "loaded";
  } catch (const ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "--script");
    EXPECT_THAT(e.what(), HasSubstr("/nonexistent/script.txt"));
  }
}

TEST(LoadScript, NamesTheFileInLineErrors) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "bad_script.txt";
  std::ofstream(file) << "0 quit\n1 fly\n";
  try {
    LoadScript(file);
    FAIL() << "loaded";
  } catch (const ScriptError& e) {
    // The error carries the path as it was given to LoadScript, followed by the line, here the
    // second.
    EXPECT_THAT(e.what(), HasSubstr(file.string() + ":2: unknown command"));
  }
}

TEST(ScriptPlayer, HandsOutEachEventOnceWhenItsTimeHasCome) {
  ScriptPlayer player(ParseScript(
      "0 press 10 20\n0.5 release 30 40\n0.5 key back\n1 type ab\n1 erase 2\n1 tap 5 6\n"
      "1 screenshot a.png\n1 screenshot b.png\n1 key right\n1 key enter\n1 key right\n"
      "2 key menu\n2 quit\n",
      "s"));
  // Script positions count y from the top and frames from the bottom, so y becomes height - y: 20
  // turns into 80, 40 into 60 and 6 into 94.
  const int height = 100;

  auto first = player.Take(0, height);
  EXPECT_THAT(Pointers(first.input), ElementsAre(PointerAt{Pointer::Down, 10, 80}));
  EXPECT_FALSE(first.input.backKey);

  // Just short of 0.5, so the release has to wait.
  EXPECT_TRUE(player.Take(0.49, height).input.pointer.empty());

  // Both events of 0.5 are overdue at 0.6 and arrive together in one frame.
  auto second = player.Take(0.6, height);
  EXPECT_THAT(Pointers(second.input), ElementsAre(PointerAt{Pointer::Up, 30, 60}));
  EXPECT_TRUE(second.input.backKey);

  auto third = player.Take(1.5, height);
  EXPECT_EQ(third.input.typedText, "ab");
  EXPECT_EQ(third.input.backspaces, 2);
  // One tap yields a press and a release at the same place within a single frame.
  EXPECT_THAT(Pointers(third.input),
              ElementsAre(PointerAt{Pointer::Down, 5, 94}, PointerAt{Pointer::Up, 5, 94}));
  EXPECT_THAT(third.screenshots, ElementsAre("a.png", "b.png"));
  // Navigation keys keep their order, a repeated one included.
  EXPECT_THAT(third.input.keys,
              ElementsAre(Platform::Key::Right, Platform::Key::Enter, Platform::Key::Right));
  EXPECT_FALSE(third.quit);
  EXPECT_FALSE(player.Finished());

  auto last = player.Take(10, height);
  EXPECT_TRUE(last.input.menuKey);
  // The keys of the frame before must not be handed out again.
  EXPECT_TRUE(last.input.keys.empty());
  EXPECT_TRUE(last.quit);
  EXPECT_TRUE(player.Finished());
  // Asking again after the end is allowed and gives no more pointer events.
  EXPECT_TRUE(player.Take(20, height).input.pointer.empty());
}

}  // namespace
}  // namespace Corvanta::Tessellon::App
