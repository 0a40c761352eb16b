// Whole runs of the executable: exit codes and the messages a player reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "run_support.h"

namespace Corvanta::Tessellon::App::Testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct RunCase {
  const char* name;
  std::vector<std::string> args;  // "@" starts a path in the case's folder
  int exitCode;
  const char* output;  // part of what the run prints
  std::vector<std::string> environment = {};
};

class Run : public ::testing::TestWithParam<RunCase> {};

TEST_P(Run, ExitsWithItsCodeAndSaysWhy) {
  const auto folder = FreshFolder(GetParam().name);
  WriteFile(folder / "quits.txt", "# the board, then quit\n0.5 tap 270 480\n+0.5 quit\n");
  WriteFile(folder / "bad.txt", "0 tap 10 10\n\n1 jump 3 4\n");
  WriteFile(folder / "bad_shot.txt", "1 screenshot " + (folder / "no/such/x.png").string() + "\n");
  std::vector<std::string> args;
  for (std::string arg : GetParam().args)
    args.push_back(arg.starts_with('@') ? (folder / arg.substr(1)).string() : arg);
  args.push_back("--prefs");
  args.push_back((folder / "prefs").string());

  const RunResult run = RunTessellon(args, GetParam().environment);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
  EXPECT_THAT(run.output, HasSubstr(GetParam().output));
  // No component failed along the way.
  EXPECT_THAT(run.output, Not(HasSubstr("[error]")));
}

const std::vector<std::string> NO_DISPLAY = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

INSTANTIATE_TEST_SUITE_P(
    Cases, Run,
    ::testing::Values(
        RunCase{"HeadlessBoard", {"--headless", "--scene", "2", "--frames", "60"}, 0, ""},
        RunCase{"LoginScene", {"--headless", "--scene", "1", "--frames", "60"}, 0, ""},
        RunCase{"MatchMakerScene", {"--headless", "--scene", "3", "--frames", "60"}, 0, ""},
        RunCase{"ScriptThatQuits", {"--headless", "--script", "@quits.txt"}, 0, ""},
        RunCase{"AdsOff", {"--headless", "--frames", "60", "--ads", "off"}, 0, ""},
        RunCase{"Help", {"--help"}, 0, "usage: tessellon [options]"},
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
        RunCase{"NoDisplayAndNoEnd", {}, 1, "no display", NO_DISPLAY},
        RunCase{"NoDisplayRunsWithoutAWindow",
                {"--frames", "3"},
                0,
                "running without a window",
                NO_DISPLAY}),
    [](const auto& info) { return std::string(info.param.name); });

// Width and height of a PNG file, from its header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&](int at) {
    return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
           uint32_t(header[at + 2]) << 8 | header[at + 3];
  };
  if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
  return {word(16), word(20)};
}

TEST(Screenshot, WritesTheLastFrameAtTheWindowSize) {
  const auto folder = FreshFolder("Screenshot");
  const auto shot = folder / "last.png";
  const RunResult run = RunTessellon({"--headless", "--frames", "2", "--size", "300x500", "--prefs",
                                      folder.string(), "--screenshot", shot.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(shot), std::make_pair(300u, 500u));
}

}  // namespace
}  // namespace Corvanta::Tessellon::App::Testing
