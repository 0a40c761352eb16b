// A whole two-player game played through --script, read back from the frames it drew.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "picture_file.h"
#include "run_support.h"

namespace Corvanta::Tessellon::App::Testing {
namespace {

// The dots of the 4x4 board as the board scene draws them in a 540x960 screen.
constexpr std::array<int, 4> kDotX = {48, 195, 343, 490};
constexpr std::array<int, 4> kDotY = {335, 482, 630, 777};

// Every line of the board, the rows' lines first, then the columns'; a screenshot before the
// last line, one while the last line is in view and one after the game has ended.
std::string WholeGame(const std::filesystem::path& before, const std::filesystem::path& last,
                      const std::filesystem::path& after) {
  struct Line {
    int x1, y1, x2, y2;
  };
  std::vector<Line> lines;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      lines.push_back({kDotX[col], kDotY[row], kDotX[col + 1], kDotY[row]});
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 3; ++row)
      lines.push_back({kDotX[col], kDotY[row], kDotX[col], kDotY[row + 1]});

  std::ostringstream script;
  script << "# two players on 4x4 dots\n0.4 move 0 0\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (i + 1 == lines.size()) script << "+0.1 screenshot " << before.string() << "\n";
    script << "+0.1 press " << l.x1 << " " << l.y1 << "\n";
    script << "+0.05 release " << l.x2 << " " << l.y2 << "\n";
  }
  script << "+0.5 screenshot " << last.string() << "\n";
  script << "+1 screenshot " << after.string() << "\n+0.1 quit\n";
  return script.str();
}

TEST(ScriptedGame, TwoPlayersPlayToTheGameOverPanel) {
  const auto folder = FreshFolder("ScriptedGame");
  const auto before = folder / "before_last_line.png", last = folder / "last_line.png",
             after = folder / "game_over.png";
  // A two-player game on the smallest board, as the main menu would have stored it.
  WriteFile(folder / "preferences.json", R"({"SelectedGameMode": 1, "SelecteBoardSize": 4})");
  WriteFile(folder / "game.txt", WholeGame(before, last, after));

  const RunResult run = RunTessellon({"--headless", "--scene", "2", "--ads", "off", "--prefs",
                                      folder.string(), "--script", (folder / "game.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;

  ASSERT_TRUE(SDL_Init(0) == 0);
  const Picture playing(before), lastLine(last), over(after);
  ASSERT_TRUE(playing.Loaded() && lastLine.Loaded() && over.Loaded()) << IMG_GetError();

  // Before the last line: the first box has a scorer's colour, and nothing covers the screen.
  const Rgb box = playing.At(121, 408);
  EXPECT_GT(std::max(box.r, box.b) - std::min({box.r, box.g, box.b}), 60) << "box not filled";
  const Rgb floor = playing.At(270, 900);
  EXPECT_GT(floor.r + floor.g + floor.b, 3 * 200) << "the screen is dimmed mid-game";

  // Half a second after the last line: the whole board is filled, and nothing covers it yet.
  const Rgb lastBox = lastLine.At(418, 703);
  EXPECT_GT(std::max(lastBox.r, lastBox.b) - std::min({lastBox.r, lastBox.g, lastBox.b}), 60)
      << "the last box is not filled";
  const Rgb stillLight = lastLine.At(270, 900);
  EXPECT_GT(stillLight.r + stillLight.g + stillLight.b, 3 * 200) << "the end covers the board";

  // After it: a light panel in the middle over a dimmed screen.
  const Rgb card = over.At(270, 600), dimmed = over.At(270, 900);
  EXPECT_GT(std::min({card.r, card.g, card.b}), 235) << "no panel in the middle";
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 3 * 160) << "the screen is not dimmed";
  SDL_Quit();
}

// The same game with the keys alone, from the main menu: Tab over the header's two buttons and
// Single Player to Multiplayer, Enter; on the board the cursor starts on the top-left dot, and
// Enter then an arrow draws a line and moves the cursor along it. Rows' lines first, each row
// from the left; then the columns' lines, each column from the top.
std::string WholeGameWithKeys(const std::filesystem::path& before,
                              const std::filesystem::path& after) {
  std::vector<std::string> keys;
  auto draw = [&](const char* direction) {
    keys.push_back("enter");
    keys.push_back(direction);
  };
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) draw("right");
    for (int col = 0; col < 3; ++col) keys.push_back("left");
    if (row < 3) keys.push_back("down");
  }
  for (int row = 0; row < 3; ++row) keys.push_back("up");
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 3; ++row) draw("down");
    if (col == 3) break;
    for (int row = 0; row < 3; ++row) keys.push_back("up");
    keys.push_back("right");
  }
  std::ostringstream script;
  script << "# two players on 4x4 dots, keys only\n"
            "0.5 key tab\n+0.1 key tab\n+0.1 key tab\n+0.1 key tab\n+0.1 key enter\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i + 1 == keys.size()) script << "+0.1 screenshot " << before.string() << "\n";
    script << (i == 0 ? "+2 key " : "+0.1 key ") << keys[i] << "\n";
  }
  script << "+1.5 screenshot " << after.string() << "\n+0.1 quit\n";
  return script.str();
}

TEST(ScriptedGame, TwoPlayersPlayAWholeGameWithKeysOnly) {
  const auto folder = FreshFolder("ScriptedKeysGame");
  const auto before = folder / "before_last_line.png", after = folder / "game_over.png";
  WriteFile(folder / "preferences.json", R"({"SelecteBoardSize": 4})");
  WriteFile(folder / "game.txt", WholeGameWithKeys(before, after));

  const RunResult run = RunTessellon({"--headless", "--ads", "off", "--prefs", folder.string(),
                                      "--script", (folder / "game.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  ASSERT_TRUE(SDL_Init(0) == 0);
  const Picture playing(before), over(after);
  ASSERT_TRUE(playing.Loaded() && over.Loaded()) << IMG_GetError();

  // Before the last line: every box but the last is a scorer's colour (the last column's
  // lines close the boxes of the third column), the last one still open.
  for (const auto& [x, y] : {std::pair{121, 408}, {270, 556}, {416, 408}, {416, 556}}) {
    const Rgb box = playing.At(x, y);
    EXPECT_GT(std::max(box.r, box.b) - std::min({box.r, box.g, box.b}), 60)
        << "box at " << x << "," << y << " not filled";
  }
  const Rgb open = playing.At(416, 703);
  EXPECT_LT(std::max({open.r, open.g, open.b}) - std::min({open.r, open.g, open.b}), 20)
      << "the last box is already filled";

  // After it: the game-over panel over a dimmed screen.
  const Rgb card = over.At(270, 600), dimmed = over.At(270, 900);
  EXPECT_GT(std::min({card.r, card.g, card.b}), 235) << "no panel in the middle";
  EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 3 * 160) << "the screen is not dimmed";
  SDL_Quit();
}

}  // namespace
}  // namespace Corvanta::Tessellon::App::Testing
