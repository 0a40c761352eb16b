// The scene's keys, its panels, the restart and the reaction to saved settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_scene_fixture.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {
namespace {

// Drives a running board scene through key presses, button clicks and saved settings, then reads
// panels by their path under /CanvasFront. A panel is judged in two ways: Open reads whether its
// object is active, and IsShown reads the animator's flag, which tests check straight after a key,
// while a closed panel's object is read after some scene time. A restart replaces the whole scene,
// so the helpers look everything up afresh through CurrentScene and hold no references. The
// parameterized suites pair one body with a table of starting states and expected outcomes.
class MenusTest : public BoardSceneFixture {
 protected:
  bool Open(const char* panel) {
    return App().CurrentScene().Get(std::string("/CanvasFront/") + panel).ActiveSelf();
  }
  bool IsShown(const char* panel) {
    return App()
        .CurrentScene()
        .Get(std::string("/CanvasFront/") + panel)
        .Get<Platform::Animator>()
        .GetBool("IsShown");
  }
  // The key is only queued by PressBack; the frame run here lets the scene handle it before the
  // test looks at the result.
  void Back() {
    Backend().PressBack();
    RunFrames(1);
  }
  void Menu() {
    Backend().PressMenu();
    RunFrames(1);
  }
  // Gives null when the current scene has no controller, so a test can assert that a board is
  // loaded again after a restart before it reads lines or squares.
  const BoardSceneController* ControllerNow() {
    auto* object = App().CurrentScene().Find("/BoardSceneController");
    return object ? object->Find<BoardSceneController>() : nullptr;
  }
};

TEST_F(MenusTest, BackOpensTheExitPanelAndASecondBackLeavesForTheMainMenu) {
  StartGame({});
  Back();
  EXPECT_TRUE(Open("ExitPanel"));
  EXPECT_TRUE(IsShown("ExitPanel"));
  Back();
  // Leaving takes time: the loading panel must be up after 0.1 s, and the main menu must be the
  // current scene by 0.45 s in all.
  RunSeconds(0.1);
  EXPECT_TRUE(Open("LoadingPanel"));
  RunSeconds(0.35);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
}

// The exit question on the board says where yes leads, and that a game under way is kept; the
// main menu's own question (quitting the program) is not asked here.
struct ExitQuestionCase {
  const char* name;
  GameMode mode;
  // Selects the expected wording: with a line on the board the question says the game is kept,
  // without one it only asks about leaving.
  bool lineDrawn;
  const char* question;
};

class ExitQuestionTest : public MenusTest, public testing::WithParamInterface<ExitQuestionCase> {};

TEST_P(ExitQuestionTest, SaysTheGameGoesBackToTheMenuAndWhetherItIsKept) {
  const ExitQuestionCase& c = GetParam();
  // With the computer as player 2 the human is player 1 and moves first, so the drag below is
  // accepted in the single-player rows too.
  StartGame({.mode = c.mode, .aiPlayer = 2});
  if (c.lineDrawn) Drag(0, 1);
  Back();
  ASSERT_TRUE(Open("ExitPanel"));
  const std::string question = TextAt("/CanvasFront/ExitPanel/Table/Content/Text");
  EXPECT_EQ(question, Text(c.question));
  // Comparing with the main menu's text as well catches the two questions ending up with the same
  // words, which the check above would let through.
  EXPECT_NE(question, Text("ExitGameText"));
}

INSTANTIATE_TEST_SUITE_P(
    Games, ExitQuestionTest,
    testing::Values(
        ExitQuestionCase{"TwoPlayersNoLine", GameMode::Multiplayer, false, "LeaveGameText"},
        ExitQuestionCase{"TwoPlayersUnderWay", GameMode::Multiplayer, true, "LeaveKeptGameText"},
        ExitQuestionCase{"ComputerNoLine", GameMode::SinglePlayer, false, "LeaveGameText"},
        ExitQuestionCase{"ComputerUnderWay", GameMode::SinglePlayer, true, "LeaveKeptGameText"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// One press must do one thing: the key that hides the settings must not also open the exit
// question.
TEST_F(MenusTest, BackWithTheSettingsPanelOpenOnlyHidesIt) {
  StartGame({});
  Menu();
  ASSERT_TRUE(IsShown("SettingsPanel"));
  Back();
  EXPECT_FALSE(IsShown("SettingsPanel"));
  EXPECT_FALSE(Open("ExitPanel"));
}

TEST_F(MenusTest, BackAfterTheEndLeavesForTheMainMenu) {
  StartGame({});
  // With no squares left to take, the controller treats the game as finished, which spares the
  // test from playing it out. The end is declared only after kLastLineSeconds, hence the wait with
  // 0.1 s to spare.
  Board().Squares().clear();
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  ASSERT_TRUE(Open("GameOverPanel"));
  Back();
  RunSeconds(0.5);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
}

TEST_F(MenusTest, MenuHidesEveryPanelOpensTheSettingsAndThenHidesThem) {
  StartGame({});
  Board().Squares().clear();
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  Menu();
  // The first press swaps the result panel for the settings; the second, with the settings already
  // up, only closes them.
  EXPECT_FALSE(IsShown("GameOverPanel"));
  EXPECT_TRUE(IsShown("SettingsPanel"));
  Menu();
  EXPECT_FALSE(IsShown("SettingsPanel"));
}

TEST_F(MenusTest, OnlineBackHidesPanelsAndOpensNothing) {
  StartGame({.mode = GameMode::Online});
  Menu();
  Back();
  EXPECT_FALSE(IsShown("SettingsPanel"));
  EXPECT_FALSE(Open("ExitPanel"));
}

TEST_F(MenusTest, AHandledKeySkipsTheRestOfTheFrame) {
  StartGame({});
  // The key is pressed through the backend and not with Back(), which would run a frame of its
  // own. This way the key and the press on dot 6 are waiting together, and handling the key must
  // leave the press without a drag.
  Backend().PressBack();
  PressDot(6);
  EXPECT_FALSE(Controller().IsDragging());
}

// A game in progress (a line drawn, not over) is not thrown away at one tap: the restart asks
// first, with the exit panel's look; before the first line or after the end it restarts at once.
struct RestartCase {
  const char* name;
  const char* button;
  bool lineDrawn;
  bool gameOver;
};

// Arrange brings the game to the state of the row, marks its scene and clicks the restart button.
// The test then tells a restart from a question by whether the marked scene is still there.
class RestartTest : public MenusTest, public testing::WithParamInterface<RestartCase> {
 protected:
  // A failed ASSERT here returns from this helper only, so the test body would go on without the
  // marker and the click.
  void Arrange(const RestartCase& c) {
    StartGame({});
    if (c.lineDrawn) Drag(0, 1);
    if (c.gameOver) {
      Board().Squares().clear();
      RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
      ASSERT_TRUE(Controller().IsGameOver());
    }
    // The marker lives in the scene and is not part of a freshly loaded one, so it vanishes with a
    // restart. It has to be made before the click.
    App().CurrentScene().CreateObject("SceneOfTheFirstGame");
    App().CurrentScene().Get(c.button).Get<Platform::Button>().Click();
  }
  // Whether the scene is still the one of the game begun in Arrange.
  bool SameGame() { return App().CurrentScene().Find("/SceneOfTheFirstGame") != nullptr; }
};

TEST_P(RestartTest, AGameInProgressAsksFirstAndOtherwiseRestartsAtOnce) {
  const RestartCase& c = GetParam();
  Arrange(c);
  // In mid-game this is true and not over, so the question is expected; after the end the line is
  // still drawn, but the game being over makes it false.
  const bool asks = c.lineDrawn && !c.gameOver;
  RunSeconds(0.5);
  ASSERT_NE(ControllerNow(), nullptr);
  EXPECT_EQ(SameGame(), asks);
  EXPECT_EQ(Open("RestartPanel"), asks);
  if (!asks) {
    EXPECT_TRUE(Lines().empty());
    // Segment 0-1 was drawn in some of these rows; true means it is free again on the new board.
    EXPECT_TRUE(Board().TruthTable().IsTrue(0, 1));
    return;
  }
  EXPECT_EQ(TextAt("/CanvasFront/RestartPanel/Table/Content/Text"), Text("RestartGameText"));
  App()
      .CurrentScene()
      .Get("/CanvasFront/RestartPanel/Table/Footer/btn_yes")
      .Get<Platform::Button>()
      .Click();
  RunSeconds(0.5);
  ASSERT_NE(ControllerNow(), nullptr);
  EXPECT_FALSE(SameGame());
  EXPECT_TRUE(Lines().empty());
}

// The last row clicks a button inside the game over panel, so it needs a finished game.
INSTANTIATE_TEST_SUITE_P(
    Restarts, RestartTest,
    testing::Values(RestartCase{"BeforeTheFirstLine", "/CanvasFront/Scores/ReloadButton", false,
                                false},
                    RestartCase{"InMidGame", "/CanvasFront/Scores/ReloadButton", true, false},
                    RestartCase{"AfterTheEnd", "/CanvasFront/Scores/ReloadButton", true, true},
                    RestartCase{"FromTheGameOverPanel",
                                "/CanvasFront/GameOverPanel/Table/Footer/NormalButtons/btn_reload",
                                true, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MenusTest, NoAndBackToTheRestartQuestionKeepTheGame) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "back" : "no");
    StartGame({});
    Drag(0, 1);
    // Calls the button's handler directly; with one line drawn it must ask and not restart.
    Controller().ReloadButtonEvent();
    ASSERT_TRUE(IsShown("RestartPanel"));
    if (back)
      Back();
    else
      App()
          .CurrentScene()
          .Get("/CanvasFront/RestartPanel/Table/Footer/btn_no")
          .Get<Platform::Button>()
          .Click();
    RunSeconds(0.5);
    EXPECT_FALSE(Open("RestartPanel"));
    EXPECT_FALSE(Open("ExitPanel"));
    EXPECT_EQ(Lines().size(), 1u);
    Drag(5, 6);  // play goes on
    EXPECT_EQ(Lines().size(), 2u);
    // Both answers run inside one test, so the fixture is rebuilt by hand between them. The
    // framework's own SetUp precedes the first round and its TearDown matches the last SetUp here.
    TearDown();
    SetUp();
  }
}

// No to the restart question that a saved board size brought up leaves the settings as they
// were: the game goes on at its size, and that size is the stored one again.
TEST_F(MenusTest, NoToTheRestartForANewBoardSizeKeepsTheSizeInPlay) {
  for (bool back : {false, true}) {
    SCOPED_TRACE(back ? "back" : "no");
    StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
    Drag(0, 1);
    SettingsManager::Instance()->SetSelectedBoardSize(6);
    SettingsManager::Instance()->Save();
    // Gives the scene time to react to the save. Since segment 0-1 is drawn, the new size leads to
    // the question and not straight to a restart.
    RunSeconds(0.5);
    ASSERT_TRUE(Open("RestartPanel"));
    if (back)
      Back();
    else
      App()
          .CurrentScene()
          .Get("/CanvasFront/RestartPanel/Table/Footer/btn_no")
          .Get<Platform::Button>()
          .Click();
    RunSeconds(0.5);
    EXPECT_FALSE(Open("RestartPanel"));
    // The stored 6 must go back to 5; otherwise the settings would name a size that differs from
    // the board being played.
    EXPECT_EQ(SettingsManager::Instance()->SelectedBoardSize(), 5);
    EXPECT_EQ(Controller().BoardSize(), 5);
    EXPECT_EQ(Lines().size(), 1u);
    // The restart button's own question asks again, and its no changes no setting either.
    Controller().ReloadButtonEvent();
    ASSERT_TRUE(IsShown("RestartPanel"));
    Back();
    RunSeconds(0.5);
    EXPECT_EQ(SettingsManager::Instance()->SelectedBoardSize(), 5);
    TearDown();
    SetUp();
  }
}

struct SavedSizeCase {
  const char* name;
  GameMode mode;
  int savedSize;
  // True when the saved size must lead to the question and, after yes, to a new board.
  bool reloads;
};

class SavedSizeTest : public MenusTest, public testing::WithParamInterface<SavedSizeCase> {};

TEST_P(SavedSizeTest, ASavedBoardSizeRestartsOnlyWhenItChangedOutsideOnline) {
  const SavedSizeCase& c = GetParam();
  StartGame({.mode = c.mode, .boardSize = 5});
  // The line is drawn through the controller and not by a drag, because the online board takes no
  // pointer input. All rows can then start with one line on the board.
  Controller().DrawLine({0, 0, 0}, {1, 0, 0}, BoardSceneController::kPlayer1LineColor);
  SettingsManager::Instance()->SetSelectedBoardSize(c.savedSize);
  SettingsManager::Instance()->Save();
  RunSeconds(0.5);
  // A line is drawn: a new size asks before the game is thrown away.
  EXPECT_EQ(Open("RestartPanel"), c.reloads);
  if (c.reloads) {
    App()
        .CurrentScene()
        .Get("/CanvasFront/RestartPanel/Table/Footer/btn_yes")
        .Get<Platform::Button>()
        .Click();
    RunSeconds(0.5);
  }
  // A restart is the only thing that clears the line here. For NewSize the board goes from 5 to 4;
  // for SameSize and NewSizeOnline the line and the size of 5 stay, even though 6 was stored
  // online.
  EXPECT_EQ(Lines().empty(), c.reloads);
  EXPECT_EQ(Controller().BoardSize(), c.reloads ? c.savedSize : 5);
}

// With no line drawn there is nothing to lose, so the new size takes effect without a question.
TEST_F(MenusTest, ASavedBoardSizeBeforeTheFirstLineRestartsAtOnce) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
  SettingsManager::Instance()->SetSelectedBoardSize(4);
  SettingsManager::Instance()->Save();
  RunSeconds(0.5);
  EXPECT_FALSE(Open("RestartPanel"));
  EXPECT_EQ(Controller().BoardSize(), 4);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedSizeTest,
                         testing::Values(SavedSizeCase{"NewSize", GameMode::Multiplayer, 4, true},
                                         SavedSizeCase{"SameSize", GameMode::Multiplayer, 5, false},
                                         SavedSizeCase{"NewSizeOnline", GameMode::Online, 6,
                                                       false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
