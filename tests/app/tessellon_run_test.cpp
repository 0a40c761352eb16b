// Whole runs of the executable: exit codes and the messages a player reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "run_support.h"
#include "tessellon_version.h"

namespace Corvanta::Tessellon::App::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Opened in binary mode so that pictures can be compared byte for byte. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One command line and what must come of it. The runner adds --prefs itself, so cases leave it
// out.
struct RunCase {
  const char* name;
  std::vector<std::string> args;  // "@" starts a path in the case's folder
  int exitCode;
  const char* output;       // part of what the run prints
  const char* absent = "";  // what it must not print
  // Variables in NAME=value form, passed to RunTessellon for this run alone.
  std::vector<std::string> environment = {};
  friend void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }
};

class Run : public ::testing::TestWithParam<RunCase> {};

TEST_P(Run, ExitsWithItsCodeAndSaysWhy) {
  // Named after the case, so each case works in a folder of its own and case names have to be
  // unique.
  const auto folder = FreshFolder(GetParam().name);
  // All the script files are written for every case, whichever of them its arguments name.
  WriteFile(folder / "quits.txt", "# the board, then quit\n0.5 tap 270 480\n+0.5 quit\n");
  WriteFile(folder / "bad.txt", "0 tap 10 10\n\n1 jump 3 4\n");
  // Written with a full path, since "@" is expanded only in arguments and not inside a script.
  WriteFile(folder / "bad_shot.txt", "1 screenshot " + (folder / "no/such/x.png").string() + "\n");
  WriteFile(folder / "bom.txt", "\xEF\xBB\xBF# saved with a signature\n0.1 quit\n");
  WriteFile(folder / "escape.txt", "1 \x1b[2J\n");
  // This folder exists so that "@shots/" fails for lacking a file name and not for a missing
  // folder.
  std::filesystem::create_directories(folder / "shots");
  std::vector<std::string> args;
  // "@quits.txt" becomes the folder's path plus "quits.txt". A lone "@" leaves nothing after the
  // sign and so names the folder itself, which the cases about folders rely on.
  for (std::string arg : GetParam().args)
    args.push_back(arg.starts_with('@') ? (folder / arg.substr(1)).string() : arg);
  // Every run gets its own preferences folder, so that no case reads or changes the preferences of
  // whoever runs the tests.
  args.push_back("--prefs");
  args.push_back((folder / "prefs").string());

  const RunResult run = RunTessellon(args, GetParam().environment);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
  EXPECT_THAT(run.output, HasSubstr(GetParam().output));
  // An empty text is contained in any output, so the negated check would fail for every case that
  // leaves absent unset.
  if (*GetParam().absent) {
    EXPECT_THAT(run.output, Not(HasSubstr(GetParam().absent)));
  }
  // No component failed along the way.
  EXPECT_THAT(run.output, Not(HasSubstr("[error]")));
}

// Settings for the variables through which SDL finds an X11 or Wayland display and chooses its
// video driver, for the runs that are to start without a screen.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

INSTANTIATE_TEST_SUITE_P(
    Cases, Run,
    ::testing::Values(
        RunCase{"MainMenuFirst", {"--headless", "--frames", "60"}, 0, ""},
        RunCase{"HeadlessBoard", {"--headless", "--scene", "2", "--frames", "60"}, 0, ""},
        RunCase{"LoginScene", {"--headless", "--scene", "1", "--frames", "60"}, 0, ""},
        RunCase{"MatchMakerScene", {"--headless", "--scene", "3", "--frames", "60"}, 0, ""},
        RunCase{"ScriptThatQuits", {"--headless", "--script", "@quits.txt"}, 0, ""},
        // The desktop has no ad network: nothing is requested, nothing shown.
        RunCase{"NoAdsByDefault",
                {"--headless", "--frames", "60", "--verbose"},
                0,
                "No ad network on this device",
                "HandleAd"},
        RunCase{"AdsTest",
                {"--headless", "--frames", "60", "--ads", "test", "--verbose"},
                0,
                "HandleAdLoaded",
                "Fail"},
        RunCase{"AdsFail",
                {"--headless", "--frames", "60", "--ads", "fail", "--verbose"},
                0,
                "HandleFailedToReceiveAd",
                "HandleAdLoaded"},
        RunCase{"AdsOff",
                {"--headless", "--frames", "60", "--ads", "off", "--verbose"},
                0,
                "",
                "HandleAd"},
        RunCase{"Help", {"--help"}, 0, "usage: tessellon [options]"},
        RunCase{"Version", {"--version"}, 0, "tessellon " TESSELLON_VERSION "\n", "usage"},
        RunCase{"BadValue", {"--scene", "two"}, 2, "--scene: \"two\" is not a whole number"},
        RunCase{"UnknownOption", {"--fullscreen"}, 2, "\"--fullscreen\" is not an option"},
        RunCase{"SceneNotInTheBuild",
                {"--headless", "--frames", "1", "--scene", "7"},
                2,
                "--scene: no scene 7"},
        RunCase{"HeadlessWithoutAnEnd", {"--headless"}, 2, "--headless: give --frames N"},
        RunCase{"BadScriptLine",
                {"--headless", "--script", "@bad.txt"},
                2,
                "bad.txt:3: unknown command \"jump\""},
        RunCase{
            "MissingScript", {"--headless", "--script", "@none.txt"}, 2, "--script: cannot read"},
        RunCase{"ScreenshotIntoNoFolder",
                {"--headless", "--frames", "1", "--screenshot", "@no/such/x.png"},
                2,
                "--screenshot: the folder"},
        RunCase{"ScriptScreenshotIntoNoFolder",
                {"--headless", "--script", "@bad_shot.txt"},
                2,
                "bad_shot.txt:1: the folder"},
        // Found before the run, not after it: these runs would otherwise take minutes.
        RunCase{"ScreenshotIsAFolder",
                {"--headless", "--frames", "1000000", "--screenshot", "@"},
                2,
                "is a folder, not a file name"},
        RunCase{"ScreenshotNamesNoFile",
                {"--headless", "--frames", "1000000", "--screenshot", "@shots/"},
                2,
                "--screenshot: "},
        RunCase{"ScriptIsAFolder", {"--headless", "--script", "@"}, 2, "is a folder"},
        RunCase{"ScriptIsADevice",
                {"--headless", "--script", "/dev/zero"},
                2,
                "--script: /dev/zero is not a regular file"},
        RunCase{"ScriptWithAByteOrderMark", {"--headless", "--script", "@bom.txt"}, 0, ""},
        RunCase{"BadScriptLineShownEscaped",
                {"--headless", "--script", "@escape.txt"},
                2,
                "unknown command \"\\x1b[2J\"",
                "\x1b"},
        RunCase{"NoDisplayAndNoEnd", {}, 1, "no display", "", kNoDisplay},
        RunCase{"NoDisplayRunsWithoutAWindow",
                {"--frames", "3"},
                0,
                "running without a window",
                "",
                kNoDisplay}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Width and height of a PNG file, from its header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
  // type, then width at 16 and height at 20.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG stores numbers with the highest byte first: 0, 0, 1, 44 gives 256 + 44 = 300. The casts
  // come before the shifts because a byte would otherwise be promoted to a signed int, which a
  // shift by 24 can overflow.
  auto word = [&](int at) {
    return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
           uint32_t(header[at + 2]) << 8 | header[at + 3];
  };
  // A missing file or one shorter than 24 bytes leaves the stream failed. The 0 by 0 returned then
  // matches no size a test expects.
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  return {word(16), word(20)};
}

TEST(Screenshot, WritesTheLastFrameAtTheWindowSize) {
  const auto folder = FreshFolder("Screenshot");
  const auto shot = folder / "last.png";
  // Width and height differ, so a picture with the two swapped would not pass.
  const RunResult run = RunTessellon({"--headless", "--frames", "2", "--size", "300x500", "--prefs",
                                      folder.string(), "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(300u, 500u));
}

TEST(Screenshot, TwoLinesOfOneFrameNamingOneFileWriteItOnce) {
  const auto folder = FreshFolder("ScreenshotTwice");
  const auto shot = (folder / "same.png").string();
  const auto other = (folder / "other.png").string();
  // All four lines are due at 0.5 and so fall into the same frame. Three of them mean same.png,
  // the last through a "." in its path, so the same file appears under two spellings. other.png
  // stands between them to show that a different file of that frame is still written.
  WriteFile(folder / "twice.txt", "0.5 screenshot " + shot + "\n0.5 screenshot " + shot +
                                      "\n0.5 screenshot " + other + "\n0.5 screenshot " +
                                      (folder / "." / "same.png").string() + "\n1 quit\n");
  const RunResult run = RunTessellon({"--headless", "--size", "200x300", "--prefs", folder.string(),
                                      "--script", (folder / "twice.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(200u, 300u));
  EXPECT_EQ(PngSize(other), std::make_pair(200u, 300u));
}

// The warnings of the start reach the player's terminal, and a preferences file is never lost.
TEST(Preferences, ADamagedFileIsReportedOnStandardErrorAndKept) {
  const auto folder = FreshFolder("DamagedPreferences");
  // The text starts like valid JSON and breaks off, so the file opens but does not parse.
  WriteFile(folder / "preferences.json", "{\"SelecteBoardSize\": 6, broken");
  const RunResult run = RunTessellon({"--headless", "--frames", "2", "--prefs", folder.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[warning] preferences file"));
  std::ifstream copy(folder / "preferences.json.damaged");
  const std::string kept{std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()};
  // The copy has to match byte for byte, because the player may want to repair it by hand.
  EXPECT_EQ(kept, "{\"SelecteBoardSize\": 6, broken");
}

TEST(Preferences, AFileThatCannotBeReadIsReportedAndNeverSavedOver) {
  const auto folder = FreshFolder("UnreadablePreferences");
  // A folder in the place of the file cannot be read as one, even by a superuser, whom file
  // permissions would not stop. The inner folder serves as a marker: it is gone if anything
  // removes or replaces the outer one.
  std::filesystem::create_directories(folder / "preferences.json" / "inside");
  const RunResult run = RunTessellon({"--headless", "--frames", "2", "--prefs", folder.string()});
  // Unreadable preferences only cause a warning; the run still has to end normally.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[warning] preferences file"));
  EXPECT_THAT(run.output, HasSubstr("will not be saved over it"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "preferences.json" / "inside"));
}

// The online mode stored and the board asked for: no match can be waiting at start, so the
// run opens the main menu (the very picture a plain run shows) and says why; the other modes
// open the board.
TEST(StartingScene, TheBoardInTheOnlineModeOpensTheMainMenuInstead) {
  const auto folder = FreshFolder("OnlineBoardAtStart");
  // Does one run of 20 frames with the given mode stored and takes a picture of the last frame.
  // The equal frame count matters, as pictures from different moments could differ through
  // animation alone.
  auto run = [&folder](int mode, bool board, const char* shot) {
    // Written anew before each run, so that nothing an earlier run saved carries over into the
    // next.
    WriteFile(folder / "preferences.json", "{\"SelectedGameMode\": " + std::to_string(mode) + "}");
    std::vector<std::string> args = {"--headless",
                                     "--frames",
                                     "20",
                                     "--prefs",
                                     folder.string(),
                                     "--screenshot",
                                     (folder / shot).string()};
    if (board) args.insert(args.end(), {"--scene", "2"});
    return RunTessellon(args);
  };
  // Mode 2 is the online game and mode 1 the game for two players.
  const RunResult online = run(2, true, "online.png");
  ASSERT_EQ(online.exitCode, 0) << online.output;
  EXPECT_THAT(online.output, HasSubstr("--scene 2: an online game needs a match"));
  const RunResult menu = run(2, false, "menu.png");
  ASSERT_EQ(menu.exitCode, 0) << menu.output;
  // The comparison is of whole files, so the same mode has to draw the same pixels with and
  // without --scene 2.
  EXPECT_EQ(ReadAll(folder / "online.png"), ReadAll(folder / "menu.png"));

  const RunResult twoPlayers = run(1, true, "board.png");
  ASSERT_EQ(twoPlayers.exitCode, 0) << twoPlayers.output;
  EXPECT_THAT(twoPlayers.output, Not(HasSubstr("needs a match")));
  // The counter-check: if the board looked just like the menu, the equality above would prove
  // nothing.
  EXPECT_NE(ReadAll(folder / "board.png"), ReadAll(folder / "menu.png"));
}

// The game's own log reaches stderr only at --verbose; without it the run prints nothing of it.
TEST(Log, TheGamesOwnLogIsPrintedOnlyAtVerbose) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    // Separate folders, so the second run does not start from preferences left by the first.
    const auto folder = FreshFolder(verbose ? "LogVerbose" : "LogQuiet");
    std::vector<std::string> args = {"--headless", "--frames", "30", "--prefs", folder.string()};
    if (verbose) args.push_back("--verbose");
    const RunResult run = RunTessellon(args);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // One comparison covers both directions: the line must be there with --verbose and must be
    // missing without it.
    EXPECT_EQ(run.output.find("No ad network on this device") != std::string::npos, verbose)
        << run.output;
  }
}

// Returns the text stored under key, or "(none)" if the file is missing or broken, or if the key
// is absent or holds something other than a string.
std::string StoredText(const std::filesystem::path& folder, const char* key) {
  std::ifstream in(folder / "preferences.json");
  // The last argument turns exceptions off: bad input gives a discarded value, which is not an
  // object and so ends in "(none)".
  const auto stored = nlohmann::json::parse(in, nullptr, false);
  // The order of the checks matters: on a constant object, operator[] must not be used with a key
  // that is not there.
  return stored.is_object() && stored.contains(key) && stored[key].is_string()
             ? stored[key].get<std::string>()
             : "(none)";
}

// The main menu's settings panel at 540x960: its button in the header, then (in the scripts)
// a toggle, and the save button.
constexpr const char* kOpenSettings = "1 tap 490 75\n";
// Scripts cannot go back in time, so a toggle placed between the two parts has to fall from 1 to
// 2.5. The half second before quitting leaves frames in which the tap on the button is handled.
constexpr const char* kSave = "2.5 tap 168 854\n3 quit\n";

TEST(Settings, AChangeMadeInOneRunIsReadByTheNext) {
  const auto folder = FreshFolder("Settings");
  // The two scripts differ only in the height of the toggle they tap, 689 for music and 757 for
  // sound effects.
  WriteFile(folder / "music_off.txt", std::string(kOpenSettings) + "2 tap 380 689\n" + kSave);
  WriteFile(folder / "effects_off.txt", std::string(kOpenSettings) + "2 tap 380 757\n" + kSave);
  // Both runs share one preferences folder, which is the only thing that links them.
  auto run = [&](const char* script) {
    return RunTessellon({"--headless", "--ads", "off", "--prefs", folder.string(), "--script",
                         (folder / script).string()});
  };

  const RunResult first = run("music_off.txt");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(StoredText(folder, "MusicEnabled"), "False");

  // Saving also writes the setting that was not touched. The folder held no preferences before, so
  // this is its default.
  EXPECT_EQ(StoredText(folder, "SoundEffectsEnabled"), "True");

  // The second run saves another change: the panel it saved from had read the first one.
  const RunResult second = run("effects_off.txt");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(StoredText(folder, "SoundEffectsEnabled"), "False");
  // If the second panel had started from the defaults, its save would have put "True" back here.
  EXPECT_EQ(StoredText(folder, "MusicEnabled"), "False");
}

}  // namespace
}  // namespace Corvanta::Tessellon::App::Testing
