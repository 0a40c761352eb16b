// The records screen of the main menu: what it says of the games played, its two pages, and a
// recent game pressed opening in its review on the board.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board_scene/board_scene_controller.h"
#include "board_scene/review_controller.h"
#include "common/scenes.h"
#include "finished_games.h"
#include "i18n/text_table.h"
#include "main_menu/records_panel_controller.h"
#include "main_menu/records_texts.h"
#include "main_menu_fixture.h"
#include "platform/interface_text.h"
#include "records/records_file.h"
#include "records/review_request.h"
#include "scenes/board_scene.h"
#include "scenes/main_menu_scene.h"
#include "settings/settings_keys.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;
using Records::FinishedGame;
using Records::GameRecords;
using Records::Outcome;

// Looks texts up in the table directly, so the text functions can be tested without an app or a
// manager. An unknown key fails the test but doesn't stop it: the caller goes on with an empty
// string.
std::string English(const char* key) {
  for (const TextEntry& entry : TextTable())
    if (entry.key == key) return std::string(entry.english);
  ADD_FAILURE() << "no text " << key;
  return {};
}

struct LineCase {
  const char* name;
  FinishedGame game;
  const char* expected;
};

// googletest finds this by argument-dependent lookup, so it must stay in LineCase's namespace.
// Without it a failure would print the case as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

FinishedGame Named(FinishedGame game, std::string first, std::string second) {
  game.player1Name = std::move(first);
  game.player2Name = std::move(second);
  return game;
}

class RecentGameLineTest : public testing::TestWithParam<LineCase> {};

// The player's boxes first, whichever side the computer played.
TEST_P(RecentGameLineTest, SaysTheResultTheScoreTheBoardAndTheLevel) {
  EXPECT_EQ(RecentGameLine(GetParam().game, English), GetParam().expected);
}

// The last argument of the game helpers is the margin: 4×4 dots make 9 boxes, so a win by 3 reads
// 6–3, and 5×5 make 16, so a loss by 4 reads 6–10. In the computer games the third argument is the
// computer's side, which is why WonAsPlayer2 passes 1.
INSTANTIATE_TEST_SUITE_P(
    Games, RecentGameLineTest,
    testing::Values(
        LineCase{"WonAsPlayer1", ComputerGame(4, 2, 2, Outcome::Won, 3), "Won 6–3 · 4×4 Easy"},
        LineCase{"WonAsPlayer2", ComputerGame(4, 10, 1, Outcome::Won, 1), "Won 5–4 · 4×4 Normal"},
        LineCase{"LostAsPlayer2", ComputerGame(5, 20, 1, Outcome::Lost, 4), "Lost 6–10 · 5×5 Hard"},
        LineCase{"Drawn", ComputerGame(5, 2, 2, Outcome::Drawn, 0), "Drawn 8–8 · 5×5 Easy"},
        LineCase{"TwoPlayersWithoutNames", TwoPlayerGame(4, Outcome::Lost, 1),
                 "Player 1 4–5 Player 2 · 4×4"},
        LineCase{"TwoPlayersNamed", Named(TwoPlayerGame(5, Outcome::Won, 2), "Ana", "Léo"),
                 "Ana 9–7 Léo · 5×5"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(RecordsTextsTest, TheResultsListEachLevelsBoardsThenTheTwoPlayerBoards) {
  // Two wins and then a loss to the computer leave no current run but a best of 2, counted across
  // boards and levels. The Run column counts per board instead, so the 5×5 and the 6×6 row each
  // show 1.
  GameRecords records;
  records.Add(ComputerGame(6, 20, 2, Outcome::Won, 5));
  records.Add(ComputerGame(5, 2, 2, Outcome::Won, 4));
  records.Add(ComputerGame(4, 2, 1, Outcome::Lost, 1));
  records.Add(TwoPlayerGame(5, Outcome::Drawn, 0));
  std::vector<std::string> shown;
  for (const RecordsRow& row : ResultRows(records, English)) {
    std::string line = row.label;
    // Cells count for these two kinds alone; headings and levels are compared by their label.
    if (row.kind == RecordsRow::Kind::Columns || row.kind == RecordsRow::Kind::Tally)
      for (const std::string& cell : row.cells) line += "|" + cell;
    shown.push_back(line);
  }
  // The games were added from the hardest level and largest board down, yet the rows come out in
  // ascending order. A level without games, Normal here, has no heading. Two-player rows leave the
  // Run cell empty, hence the double bar.
  EXPECT_THAT(
      shown, testing::ElementsAre("Against the computer", "|Won|Lost|Drawn|Run|Best", "Easy",
                                  "4×4|0|1|0|0|–", "5×5|1|0|0|1|+4", "Hard", "6×6|1|0|0|1|+5",
                                  "Two players", "|Player 1|Player 2|Drawn||Best", "5×5|0|0|1||–"));
  EXPECT_EQ(StreakLine(records, English), "Wins in a row now: 0 · best: 2");
  EXPECT_TRUE(ResultRows(GameRecords(), English).empty());
}

class RecordsPanelTest : public MainMenuFixture {
 protected:
  static constexpr const char* kPanel = MainMenuSceneController::kRecordsPanelPath;

  // Replaces the fixture's app with one whose preferences live in a folder of this test's own,
  // where the records file is looked for as well.
  void SetUp() override {
    MainMenuFixture::SetUp();
    // Process id and test name keep test processes running side by side out of each other's
    // folder.
    _folder =
        fs::temp_directory_path() / ("tessellon_records_panel_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_folder);
    fs::create_directories(_folder);
    // Reset first: assigning the new app directly would build it while the old one still held the
    // shared backend.
    _app.reset();
    _app = std::make_unique<Platform::Application>(
        _backend, Platform::ApplicationOptions::PreferencesIn(_folder));
    SceneData::RegisterMainMenuScene(_app->Scenes(), {});
    _app->Scenes().Register(static_cast<int>(Scenes::BoardScene), "BoardScene",
                            [](Platform::Scene& scene) { scene.CreateObject("StandInBoard"); });
    // Taking the request empties it, so one left by an earlier test can't open a review in this
    // one.
    Records::TakeReviewRequest();
  }
  void TearDown() override {
    Records::TakeReviewRequest();
    MainMenuFixture::TearDown();
    fs::remove_all(_folder);
  }
  fs::path RecordsPath() const { return _folder / Records::kFileName; }
  // Games 1 to `count` against the computer on 4x4 dots, game n finished at second n.
  void Keep(int count) {
    // Every third game is lost and the rest are won. Keep(8) gives 6 wins and 2 losses, with games
    // 7 and 8 as the current run of 2.
    Records::RecordsFile file(RecordsPath());
    for (int n = 1; n <= count; ++n) {
      FinishedGame game = ComputerGame(4, 2, 2, n % 3 == 0 ? Outcome::Lost : Outcome::Won, 1);
      game.finishedAt = n;
      ASSERT_TRUE(file.Add(game));
    }
  }
  RecordsPanelController& Panel() { return Scene().Get(kPanel).Get<RecordsPanelController>(); }
  std::string TextAt(const std::string& path) {
    return Scene().Get(std::string(kPanel) + "/" + path).Get<Platform::InterfaceText>().Text();
  }
  bool Active(const std::string& path) {
    return Scene().Get(std::string(kPanel) + "/" + path).ActiveSelf();
  }
  int GamesShown() {
    int shown = 0;
    for (int row = 0; row < RecordsPanelController::kGamesPerPage; ++row)
      shown += Active("Table/Content/Recent/Game" + std::to_string(row));
    return shown;
  }

  fs::path _folder;
};

TEST_F(RecordsPanelTest, ShowsTheResultsThenTheRecentGamesPageByPage) {
  Keep(8);
  OpenMenu();
  Click("/Canvas/RecordsButton");
  ASSERT_EQ(StateOf(kPanel), PanelState::Shown);
  EXPECT_EQ(TextAt("Table/Content/Title"), "Records");
  EXPECT_TRUE(Active("Table/Content/Results"));
  EXPECT_FALSE(Active("Table/Content/Recent"));
  // The heading, the column names, the level and its one board.
  EXPECT_EQ(TextAt("Table/Content/Results/Row3/Label"), "4×4");
  // C0 to C4 are Won, Lost, Drawn, Run and Best, in the order of the column names.
  EXPECT_EQ(TextAt("Table/Content/Results/Row3/C0"), "6");
  EXPECT_EQ(TextAt("Table/Content/Results/Row3/C1"), "2");
  EXPECT_EQ(TextAt("Table/Content/Results/Row3/C3"), "2");
  EXPECT_FALSE(Active("Table/Content/Results/Row4"));
  EXPECT_EQ(TextAt("Table/Content/Results/Streak"), "Wins in a row now: 2 · best: 2");

  Click(std::string(kPanel) + "/Table/Content/RecentTab");
  EXPECT_FALSE(Active("Table/Content/Results"));
  EXPECT_TRUE(Active("Table/Content/Recent"));
  EXPECT_EQ(GamesShown(), RecordsPanelController::kGamesPerPage);
  EXPECT_EQ(TextAt("Table/Content/Recent/PageText"), "1 / 2");
  EXPECT_FALSE(Active("Table/Footer/btn_previous"));
  EXPECT_EQ(TextAt("Table/Content/Recent/Game0/Text"), "Won 5–4 · 4×4 Easy") << "game 8, newest";
  Click(std::string(kPanel) + "/Table/Footer/btn_next");
  // Page() counts from 0, while the text shows 1 / 2 for the first page. Eight games with two left
  // over here make a page six rows; Game0 is then game 2 and Game1 is game 1.
  EXPECT_EQ(Panel().Page(), 1);
  EXPECT_EQ(GamesShown(), 2);
  EXPECT_FALSE(Active("Table/Footer/btn_next"));
  EXPECT_EQ(TextAt("Table/Content/Recent/Game1/Text"), "Won 5–4 · 4×4 Easy") << "game 1";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(RecordsPanelTest, WithoutGamesItSaysSo) {
  OpenMenu();
  Click("/Canvas/RecordsButton");
  EXPECT_TRUE(Active("Table/Content/Results/Empty"));
  EXPECT_EQ(TextAt("Table/Content/Results/Empty"), "No game finished yet.");
  EXPECT_FALSE(Active("Table/Content/Results/Row0"));
  Click(std::string(kPanel) + "/Table/Content/RecentTab");
  EXPECT_TRUE(Active("Table/Content/Recent/Empty"));
  EXPECT_EQ(GamesShown(), 0);
  EXPECT_FALSE(fs::exists(RecordsPath())) << "looking makes no file";
}

TEST_F(RecordsPanelTest, ADamagedFileIsSaidAndLeftAsItIs) {
  { std::ofstream(RecordsPath()) << "{ not the records"; }
  OpenMenu();
  Click("/Canvas/RecordsButton");
  EXPECT_EQ(TextAt("Table/Content/Results/Note"),
            "The records could not be read whole; a copy of the file is kept.");
  // Read back byte by byte after the screen has been opened, which must not repair or overwrite
  // the file.
  std::ifstream in(RecordsPath());
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "{ not the records");
}

TEST_F(RecordsPanelTest, TheBackKeyClosesIt) {
  OpenMenu();
  Click("/Canvas/RecordsButton");
  PressBack();
  // Hiding and not Closed, since the panel still has to finish its way out; the same press must
  // not go on to open the exit panel.
  EXPECT_EQ(StateOf(kPanel), PanelState::Hiding);
  EXPECT_EQ(StateOf(kExitPanel), PanelState::Closed);
}

// The whole road: the menu's records, a recent game pressed, the board scene in its review.
TEST_F(RecordsPanelTest, ARecentGamePressedOpensInTheReviewOnTheBoard) {
  SceneData::RegisterBoardScene(_app->Scenes());
  Keep(7);
  FinishedGame twoPlayers = Named(TwoPlayerGame(4, Outcome::Won, 3), "Ana", "Léo");
  {
    Records::RecordsFile file(RecordsPath());
    ASSERT_TRUE(file.Add(twoPlayers));
  }
  // Both values differ from the game to be reviewed, a 4×4 for two players. The mode and size
  // checked on the board scene must therefore come from that game.
  _app->Prefs().SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(GameMode::SinglePlayer));
  _app->Prefs().SetInt(SettingsKeys::kSelectedBoardSize, 6);
  OpenMenu();
  Click("/Canvas/RecordsButton");
  Click(std::string(kPanel) + "/Table/Content/RecentTab");
  ASSERT_EQ(TextAt("Table/Content/Recent/Game0/Text"), "Ana 6–3 Léo · 4×4");
  Click(std::string(kPanel) + "/Table/Content/Recent/Game0");
  RunSeconds(0.5);

  auto* board = Scene().Find("/BoardSceneController");
  ASSERT_NE(board, nullptr) << "the board scene";
  const BoardSceneController& controller = board->Get<BoardSceneController>();
  EXPECT_EQ(_app->Prefs().GetInt(SettingsKeys::kSelectedGameMode),
            static_cast<int>(GameMode::Multiplayer));
  EXPECT_EQ(controller.BoardSize(), 4);
  ASSERT_NE(controller.Record(), nullptr);
  EXPECT_EQ(*controller.Record(), twoPlayers.record);
  const ReviewController& review = Scene().Get("/CanvasFront/ReviewBar").Get<ReviewController>();
  EXPECT_TRUE(review.IsOpen());
  EXPECT_EQ(review.TurnShown(), 0u);
  // Seven kept games and the two-player one make 8, so a ninth would mean the review was recorded.
  EXPECT_EQ(Records::RecordsFile(RecordsPath()).Records().Recent().size(), 8u)
      << "reviewing counts nothing";
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
