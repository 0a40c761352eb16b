// The window's size, place and full-screen state across runs: the file, and whole runs of the
// game with a window (SDL's dummy video driver).
#include "app/window_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "run_support.h"

namespace Corvanta::Tessellon::App::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds an expected state in one expression. An empty brace pair passed for x or y also means no
// place, since it makes an empty optional.
WindowState State(int width, int height, std::optional<int> x, std::optional<int> y,
                  bool fullscreen) {
  WindowState s;
  s.width = width;
  s.height = height;
  s.x = x;
  s.y = y;
  s.fullscreen = fullscreen;
  return s;
}

// A case that leaves out the last member gets damaged = false, so only texts that cannot be read
// as an object have to say true. GoogleTest finds PrintTo by argument lookup and shows the case
// name instead of raw bytes when a case fails.
struct ParseCase {
  const char* name;
  const char* text;
  WindowState expected;
  bool damaged = false;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseWindowStateTest : public ::testing::TestWithParam<ParseCase> {};

const WindowState kDefaults = State(540, 960, std::nullopt, std::nullopt, false);

TEST_P(ParseWindowStateTest, KeepsTheDefaultsForWhatIsMissingOrUnusable) {
  // Starts as the opposite of what is expected, so a parser that never sets the flag fails in both
  // directions. For "Whole" it starts true and must be turned to false.
  bool damaged = !GetParam().damaged;
  EXPECT_EQ(ParseWindowState(GetParam().text, kDefaults, &damaged), GetParam().expected);
  EXPECT_EQ(damaged, GetParam().damaged);
}

// Size and place are each taken as a pair or not at all, and independently of each other:
// "HalfASize" drops its lone width of 800 and falls back to 540x960, yet keeps the place (5, 6). A
// wrong number or type inside a well-formed object only loses that value. The damaged flag is for
// text that does not parse or whose top level is not an object.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseWindowStateTest,
    ::testing::Values(
        ParseCase{"Whole",
                  R"({"width": 800, "height": 600, "x": -20, "y": 40, "fullscreen": true})",
                  State(800, 600, -20, 40, true)},
        ParseCase{"SizeOnly", R"({"width": 800, "height": 600})",
                  State(800, 600, std::nullopt, std::nullopt, false)},
        ParseCase{"HalfASize", R"({"width": 800, "x": 5, "y": 6})", State(540, 960, 5, 6, false)},
        ParseCase{"HalfAPlace", R"({"width": 800, "height": 600, "x": 5})",
                  State(800, 600, std::nullopt, std::nullopt, false)},
        ParseCase{"ZeroSize", R"({"width": 0, "height": 600})", kDefaults},
        ParseCase{"HugeSize", R"({"width": 800, "height": 100000})", kDefaults},
        ParseCase{"FarPlace", R"({"x": 99999999, "y": 0})", kDefaults},
        ParseCase{"Fractions", R"({"width": 800.5, "height": 600})", kDefaults},
        ParseCase{"Texts", R"({"width": "800", "height": "600", "fullscreen": "yes"})", kDefaults},
        ParseCase{"NotAnObject", "[800, 600]", kDefaults, true},
        ParseCase{"Damaged", R"({"width": 800, "hei)", kDefaults, true},
        ParseCase{"Empty", "", kDefaults, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(WindowStateFile, IsWrittenWholeAndReadBack) {
  const auto folder = FreshFolder("WindowStateFile");
  const auto file = folder / "new" / kWindowStateFile;  // the folder is made
  std::vector<std::string> warnings;
  const auto warn = [&](const std::string& w) { warnings.push_back(w); };
  EXPECT_EQ(LoadWindowState(file, kDefaults, warn), kDefaults);  // none yet: no warning
  // The second state has no place, so its round trip also shows that the 10 and -30 of the first
  // save do not survive in the file.
  for (const WindowState& state :
       {State(1280, 720, 10, -30, false), State(700, 500, std::nullopt, std::nullopt, true)}) {
    ASSERT_TRUE(SaveWindowState(file, state, warn));
    EXPECT_EQ(LoadWindowState(file, kDefaults, warn), state);
  }
  // Looks for a leftover working copy, named as the whole file name with .tmp added, after two
  // successful saves.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  EXPECT_THAT(warnings, IsEmpty());

  // The object is cut off before its closing brace, so the 12 must not be used as a width.
  WriteFile(file, "{\"width\": 12");
  EXPECT_EQ(LoadWindowState(file, kDefaults, warn), kDefaults);
  // Stops the test here if nothing was reported, because the next line indexes the list.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("damaged"));

  // A folder where the file should be: said, and nothing thrown.
  const auto blocked = folder / "blocked";
  // A directory under the file's own name blocks the write whatever rights the test runs with,
  // which removing write permission would not do for a privileged user.
  std::filesystem::create_directories(blocked / kWindowStateFile);
  EXPECT_FALSE(SaveWindowState(blocked / kWindowStateFile, kDefaults, warn));
  // The list still holds the earlier warning about damage, so the newest entry is the one to
  // check. If the failed save said nothing, back() would be that older text and the match would
  // fail.
  EXPECT_THAT(warnings.back(), HasSubstr("cannot write"));
}

// What a hand-edited settings folder may hold where window.json should be: never read whole,
// never a hang, the default size and one warning.
struct OddFileCase {
  // Becomes part of both the folder name and the GoogleTest case name, so it has to be unique and
  // made of letters and digits.
  const char* name;
  // Puts the odd entry into the given folder and returns the path to load. It is called from the
  // test body, because the folder is only obtained there.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> make;
  // A part of the expected warning: it tells a file that could not be read from one whose content
  // was refused.
  const char* warning;
};

class WindowStateOddFileTest : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(WindowStateOddFileTest, GivesTheDefaultsWithOneWarning) {
  const auto folder = FreshFolder(std::string("WindowStateOdd") + GetParam().name);
  const auto file = GetParam().make(folder);
  std::vector<std::string> warnings;
  EXPECT_EQ(LoadWindowState(file, kDefaults, [&](const std::string& w) { warnings.push_back(w); }),
            kDefaults);
  // Exactly one: a load that reported both a failed read and a failed parse would fail here.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr(GetParam().warning));
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowStateOddFileTest,
    ::testing::Values(OddFileCase{"LinkToADevice",
                                  [](const std::filesystem::path& d) {
                                    // This device supplies zero bytes without end, so a loader
                                    // that reads until the end of the file would never return.
                                    std::filesystem::create_symlink("/dev/zero",
                                                                    d / kWindowStateFile);
                                    return d / kWindowStateFile;
                                  },
                                  "cannot read"},
                      OddFileCase{"Huge",
                                  [](const std::filesystem::path& d) {
                                    WriteFile(d / kWindowStateFile, "{\"width\": 800}");
                                    // Growing the file fills the new part with zero bytes. It ends
                                    // exactly one byte over the limit without the test having to
                                    // build a text of that length.
                                    std::filesystem::resize_file(d / kWindowStateFile,
                                                                 kMaxWindowStateBytes + 1);
                                    return d / kWindowStateFile;
                                  },
                                  "damaged"},
                      OddFileCase{"Deep",
                                  [](const std::filesystem::path& d) {
                                    // Each bracket opens one more level of nesting and none is
                                    // closed. A parser that calls itself for each level could run
                                    // out of stack here, while the load has to come back with a
                                    // warning.
                                    WriteFile(d / kWindowStateFile, std::string(40000, '['));
                                    return d / kWindowStateFile;
                                  },
                                  "damaged"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(WindowStateFile, ALinkedFileIsWrittenIntoItsTarget) {
  const auto folder = FreshFolder("WindowStateLinked");
  std::filesystem::create_directories(folder / "dotfiles");
  // The target already holds a valid window state, which is what separates this case from the link
  // to notes below. The unnamed stream closes at the end of the statement, so the text is on disk
  // before the save looks at it.
  std::ofstream(folder / "dotfiles" / "window.json") << FormatWindowState(kDefaults);
  // A relative link target is resolved from the folder of the link, not from the working directory
  // of the test.
  std::filesystem::create_symlink("dotfiles/window.json", folder / kWindowStateFile);
  const auto warn = [](const std::string& w) { ADD_FAILURE() << w; };
  const WindowState state = State(1280, 720, 10, -30, false);
  ASSERT_TRUE(SaveWindowState(folder / kWindowStateFile, state, warn));
  // symlink_status describes the link itself, where status would follow it. A save that replaced
  // the link with a regular file fails here.
  EXPECT_TRUE(
      std::filesystem::is_symlink(std::filesystem::symlink_status(folder / kWindowStateFile)));
  // Reads by the target's own path, so the new state must have arrived there and not merely be
  // visible through the link.
  EXPECT_EQ(LoadWindowState(folder / "dotfiles" / "window.json", kDefaults, warn), state);
}

// A link to a file that is not a window state of the game's (here someone's notes) is not
// written through: the notes stay, and the warning says why.
TEST(WindowStateFile, ALinkToAnotherKindOfFileIsNotWrittenThrough) {
  const auto folder = FreshFolder("WindowStateLinkedElsewhere");
  std::ofstream(folder / "notes.txt") << "my notes\n";
  std::filesystem::create_symlink("notes.txt", folder / kWindowStateFile);
  std::vector<std::string> warnings;
  const auto warn = [&warnings](const std::string& w) { warnings.push_back(w); };
  EXPECT_FALSE(SaveWindowState(folder / kWindowStateFile, State(1280, 720, 10, -30, false), warn));
  ASSERT_EQ(warnings.size(), 1u);
  // The warning has to name the file the link leads to, not only the link.
  EXPECT_NE(warnings[0].find("notes.txt"), std::string::npos) << warnings[0];
  std::ifstream in(folder / "notes.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "my notes\n");
}

// Width and height of a PNG file, from its header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // These 24 bytes are the 8 of the PNG signature, 4 of chunk length, 4 of chunk type, then the
  // width at offset 16 and the height at offset 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG numbers are big-endian: the bytes 0, 0, 1, 176 give 256 + 176 = 432. The casts come before
  // the shifts because a byte of 128 or more, promoted to int, would be shifted into the sign bit.
  auto word = [&](int at) {
    return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
           uint32_t(header[at + 2]) << 8 | header[at + 3];
  };
  // A missing file or one shorter than 24 bytes leaves the stream failed. The size 0x0 then
  // matches no expectation, so the test reports it as a wrong size.
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  return {word(16), word(20)};
}

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes as they are,
// which the exact comparison after the headless run relies on.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<std::string> kDummyWindow = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};

TEST(WindowStateRun, TheWindowOpensAsItLastClosedUnlessSizeIsGiven) {
  const auto folder = FreshFolder("WindowStateRun");
  const auto shot = folder / "shot.png", file = folder / kWindowStateFile;
  // Each run uses the same preferences folder and screenshot path, so the file one run leaves
  // behind is the input of the next. The steps below therefore depend on their order unless they
  // write the file themselves first.
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--frames", "3", "--ads", "off", "--prefs", folder.string(), "--screenshot", shot.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTessellon(args, kDummyWindow);
  };

  // The first run: the default 540x960 made to fit the dummy driver's 1024x768 display,
  // proportions kept, and remembered when it closes.
  RunResult result = run({});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The height decides: 768 / 960 = 0.8, and 540 * 0.8 = 432.
  EXPECT_EQ(PngSize(shot), std::make_pair(432u, 768u));
  // The fallback differs from the expected result in size, place and full-screen flag, so a value
  // missing from the saved file cannot pass by being filled in.
  WindowState saved = ParseWindowState(ReadFile(file), State(1, 1, {}, {}, true));
  EXPECT_EQ(saved.width, 432);
  EXPECT_EQ(saved.height, 768);
  EXPECT_TRUE(saved.x && saved.y);
  EXPECT_FALSE(saved.fullscreen);

  // The player made it 700x500 and put it at (30, 40): the next run opens so.
  WriteFile(file, R"({"width": 700, "height": 500, "x": 30, "y": 40, "fullscreen": false})");
  result = run({});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(700u, 500u));
  EXPECT_EQ(ParseWindowState(ReadFile(file), kDefaults), State(700, 500, 30, 40, false));

  // --size wins, and is what is remembered then; it is kept even where the display is lower.
  result = run({"--size", "600x400"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(600u, 400u));
  EXPECT_EQ(ParseWindowState(ReadFile(file), kDefaults).width, 600);
  result = run({"--size", "540x960"});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // A size given on the command line is not scaled: 960 is more than the display's 768, yet the
  // shot is not the 432x768 of the first run.
  EXPECT_EQ(PngSize(shot), std::make_pair(540u, 960u));

  // Full screen is remembered with the size to come back to.
  WriteFile(file, R"({"width": 700, "height": 500, "fullscreen": true})");
  result = run({});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  saved = ParseWindowState(ReadFile(file), kDefaults);
  EXPECT_TRUE(saved.fullscreen);
  // The window size from before full screen must be saved, not the size of the display it covered.
  EXPECT_EQ(saved.width, 700);
  EXPECT_EQ(saved.height, 500);

  // A damaged file: the default size, a warning, and a sound file written at the end.
  WriteFile(file, "{\"width\": 7");
  result = run({});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("window.json is damaged"));
  EXPECT_EQ(PngSize(shot), std::make_pair(432u, 768u));
  // With a fallback width of 1, the 432 can only come from the file that this run wrote over the
  // damaged one.
  EXPECT_EQ(ParseWindowState(ReadFile(file), State(1, 1, {}, {}, true)).width, 432);

  // A headless run neither reads nor writes it.
  WriteFile(file, R"({"width": 700, "height": 500})");
  // Called directly because the shared lambda adds the dummy video driver and other options. The
  // window.json in the folder holds a size that would show in the screenshot if it were read.
  result = RunTessellon(
      {"--headless", "--frames", "2", "--prefs", folder.string(), "--screenshot", shot.string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(540u, 960u));
  EXPECT_EQ(ReadFile(file), R"({"width": 700, "height": 500})");
  // The output may not contain the word at all, which also rules out a message naming window.json.
  EXPECT_THAT(result.output, Not(HasSubstr("window")));
}

}  // namespace
}  // namespace Corvanta::Tessellon::App::Testing
