// The scene's keys, its panels, the restart and the reaction to saved settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_scene_fixture.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {
namespace {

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
  void Back() {
    Backend().PressBack();
    RunFrames(1);
  }
  void Menu() {
    Backend().PressMenu();
    RunFrames(1);
  }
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
  RunSeconds(0.1);
  EXPECT_TRUE(Open("LoadingPanel"));
  RunSeconds(0.35);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
}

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
  Board().Squares().clear();
  RunSeconds(BoardSceneController::LAST_LINE_SECONDS + 0.1);
  ASSERT_TRUE(Open("GameOverPanel"));
  Back();
  RunSeconds(0.5);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
}

TEST_F(MenusTest, MenuHidesEveryPanelOpensTheSettingsAndThenHidesThem) {
  StartGame({});
  Board().Squares().clear();
  RunSeconds(BoardSceneController::LAST_LINE_SECONDS + 0.1);
  Menu();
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
  Backend().PressBack();
  PressDot(6);
  EXPECT_FALSE(Controller().IsDragging());
}

TEST_F(MenusTest, TheRestartButtonsStartANewGame) {
  for (const char* button : {"/CanvasFront/Scores/ReloadButton",
                             "/CanvasFront/GameOverPanel/Table/Footer/NormalButtons/btn_reload"}) {
    SCOPED_TRACE(button);
    StartGame({});
    Drag(0, 1);
    App().CurrentScene().Get(button).Get<Platform::Button>().Click();
    RunSeconds(0.5);
    ASSERT_NE(ControllerNow(), nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Board().TruthTable().IsTrue(0, 1));
    TearDown();
    SetUp();
  }
}

struct SavedSizeCase {
  const char* name;
  GameMode mode;
  int savedSize;
  bool reloads;
};

class SavedSizeTest : public MenusTest, public testing::WithParamInterface<SavedSizeCase> {};

TEST_P(SavedSizeTest, ASavedBoardSizeRestartsOnlyWhenItChangedOutsideOnline) {
  const SavedSizeCase& c = GetParam();
  StartGame({.mode = c.mode, .boardSize = 5});
  Controller().DrawLine({0, 0, 0}, {1, 0, 0}, BoardSceneController::PLAYER1_LINE_COLOR);
  SettingsManager::Instance()->SetSelectedBoardSize(c.savedSize);
  SettingsManager::Instance()->Save();
  RunSeconds(0.5);
  EXPECT_EQ(Lines().empty(), c.reloads);
  EXPECT_EQ(Controller().BoardSize(), c.reloads ? c.savedSize : 5);
}

INSTANTIATE_TEST_SUITE_P(Saves, SavedSizeTest,
                         testing::Values(SavedSizeCase{"NewSize", GameMode::Multiplayer, 4, true},
                                         SavedSizeCase{"SameSize", GameMode::Multiplayer, 5, false},
                                         SavedSizeCase{"NewSizeOnline", GameMode::Online, 6,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
