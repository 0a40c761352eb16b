// The buttons of the main menu: the two local games, the online button, the panels' buttons
// and their clicks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/game_mode.h"
#include "main_menu_fixture.h"
#include "platform/rect_transform.h"
#include "platform/smart_banner.h"
#include "settings/settings_keys.h"

namespace Corvanta::Tessellon::Testing {
namespace {

// The button is a full scene path, and the mode is the value its click must leave in the
// preferences.
struct GameButtonCase {
  std::string name;
  std::string button;
  GameMode mode;
};

class MainMenuGameButtonTest : public MainMenuFixture,
                               public testing::WithParamInterface<GameButtonCase> {};

TEST_P(MainMenuGameButtonTest, StoresTheModeAndLoadsTheBoardSceneBehindTheLoadingPanel) {
  // Starts from a mode that neither case expects, so a button that stores nothing fails the check
  // below.
  _app->Prefs().SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(GameMode::Online));
  OpenMenu();
  // Opens a panel first, so that the game button has something to hide. If it did not open, the
  // later check for Hiding would mean nothing, hence the ASSERT.
  Click("/Canvas/HowToPlayButton");
  ASSERT_EQ(StateOf(kHowToPlayPanel), PanelState::Shown);

  Click(GetParam().button);
  EXPECT_EQ(_app->Prefs().GetInt(SettingsKeys::kSelectedGameMode),
            static_cast<int>(GetParam().mode));
  // One click for the how-to-play button and one for the game button.
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(StateOf(kHowToPlayPanel), PanelState::Hiding);
  EXPECT_EQ(StateOf(kLoadingPanel), PanelState::Shown);

  // The two waits straddle the 0.3 second delay: at 0.25 seconds the board must not be there yet,
  // and at 0.35 it must.
  RunSeconds(0.25);
  EXPECT_FALSE(IsStandInBoard()) << "loaded before the loading panel's 0.3 seconds";
  RunSeconds(0.1);
  EXPECT_TRUE(IsStandInBoard());
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(LocalModes, MainMenuGameButtonTest,
                         testing::Values(GameButtonCase{"SinglePlayer",
                                                        "/Canvas/SinglePlayerButton",
                                                        GameMode::SinglePlayer},
                                         GameButtonCase{"Multiplayer", "/Canvas/MultiPlayerButton",
                                                        GameMode::Multiplayer}),
                         [](const auto& tc) { return tc.param.name; });

using MainMenuButtonsTest = MainMenuFixture;

TEST_F(MainMenuButtonsTest, TheOnlineButtonClicksAndLoadsTheLogInSceneBehindTheLoadingPanel) {
  _app->Prefs().SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(GameMode::Multiplayer));
  OpenMenu();
  Click("/Canvas/HowToPlayButton");
  Click("/Canvas/PlayOnlineButton");
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(StateOf(kHowToPlayPanel), PanelState::Hiding);
  EXPECT_EQ(StateOf(kLoadingPanel), PanelState::Shown);
  // The mode is the match-maker's to set, once a match is made.
  EXPECT_EQ(_app->Prefs().GetInt(SettingsKeys::kSelectedGameMode),
            static_cast<int>(GameMode::Multiplayer));
  RunSeconds(0.25);
  EXPECT_FALSE(IsStandInLogin()) << "loaded before the loading panel's 0.3 seconds";
  RunSeconds(0.1);
  EXPECT_TRUE(IsStandInLogin());
  EXPECT_FALSE(IsStandInBoard());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MainMenuButtonsTest, TheOnlineButtonCarriesNoComingSoonLine) {
  OpenMenu();
  EXPECT_EQ(Scene().Find("/Canvas/PlayOnlineButton/ComingSoonText"), nullptr);
  // Shows that the button itself is at this path. Without this check, a renamed button would let
  // the search above find nothing and pass.
  EXPECT_NE(Scene().Find("/Canvas/PlayOnlineButton/Text"), nullptr);
}

TEST_F(MainMenuButtonsTest, TheExitPanelsYesQuitsWithoutLeavingTheScene) {
  OpenMenu();
  Click("/Canvas/HeaderPanel/ExitButton");
  Click("/Canvas/ExitPanel/Table/Footer/btn_yes");
  EXPECT_TRUE(_app->QuitRequested());
  // Quitting must not go through the scene change that the game buttons use, so no load may be
  // waiting and the loading panel stays closed.
  EXPECT_EQ(_app->PendingSceneLoad(), std::nullopt);
  EXPECT_EQ(StateOf(kLoadingPanel), PanelState::Closed);
}

// Uses a tap at a screen position rather than Click, which calls the button directly and would
// ignore whatever covers it.
TEST_F(MainMenuButtonsTest, APressOnAnOpenPanelsBackdropDoesNotReachTheMenuBelow) {
  OpenMenu();
  Click("/Canvas/HowToPlayButton");
  FinishHiding();  // the show tween has long ended
  // The single-player button lies under the open panel.
  const auto area = Scene()
                        .Get("/Canvas/SinglePlayerButton")
                        .Get<Platform::RectTransform>()
                        .ScreenRect(_app->ScreenWidth(), _app->ScreenHeight());
  ASSERT_TRUE(area.has_value());
  // Taps the middle of the button: with x 100 and width 200, the tap lands at 200.
  _backend.Tap({area->x + area->width / 2, area->y + area->height / 2});
  _app->RunFrame();
  // Longer than the 0.3 second loading delay, so a load started by the tap would have finished and
  // shown the board.
  RunSeconds(0.5);
  EXPECT_FALSE(IsStandInBoard());
  EXPECT_EQ(StateOf(kHowToPlayPanel), PanelState::Shown);
}

// Every button that plays the click, pressed once each: one click per press with effects on,
// none with effects off.
class MainMenuClickTest : public MainMenuFixture, public testing::WithParamInterface<bool> {};

TEST_P(MainMenuClickTest, EachButtonClicksOnceWhenEffectsAreOn) {
  const bool effects = GetParam();
  OpenMenu(effects);
  // The order matters: each panel is closed by its own button before the next one is opened, and
  // the game button is left for last because it leaves the menu.
  const std::vector<std::string> presses = {
      "/Canvas/HeaderPanel/SettingsButton",
      "/Canvas/SettingsPanel/Table/Footer/btn_cancel",
      "/Canvas/HowToPlayButton",
      "/Canvas/HowToPlayPanel/Table/Footer/btn_close",
      "/Canvas/HeaderPanel/ExitButton",
      "/Canvas/ExitPanel/Table/Footer/btn_no",
  };
  int pressed = 0;
  for (const std::string& button : presses) {
    Click(button);
    ++pressed;
    // The count is cumulative, so a press that sounds twice or not at all fails at that button and
    // not only at the end.
    EXPECT_EQ(Clicks(), effects ? pressed : 0) << "after " << button;
  }
  // The exit panel closed by the last press must finish hiding, so that Back meets a menu with no
  // panel open and opens it again.
  FinishHiding();
  PressBack();  // opens the exit panel again, through the same handler
  // With six presses made, Back brings the count to seven and the game button below to eight. With
  // effects off it stays at zero throughout.
  EXPECT_EQ(Clicks(), effects ? pressed + 1 : 0);
  Click("/Canvas/SinglePlayerButton");
  EXPECT_EQ(Clicks(), effects ? pressed + 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(SoundEffects, MainMenuClickTest, testing::Bool(),
                         [](const auto& tc) { return tc.param ? "On" : "Off"; });

// The offer to continue a saved game follows a resize with the rest of the menu: after the
// window changes, it lies inside it, above the banner and clear of the game buttons.
TEST_F(MainMenuFixture, TheContinueButtonFollowsAResize) {
  OpenMenu();
  // The same open menu goes through all the sizes, portrait and landscape, so each layout starts
  // from the previous one. Only the first element names std::pair: the list's type is deduced from
  // it and the others convert to it.
  for (const auto& [width, height] :
       {std::pair{320, 480}, {1080, 1920}, {1280, 720}, {960, 540}, {540, 960}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    _backend.SetScreen(width, height);
    // The layout gets one frame to follow the new size before it is measured.
    _app->RunFrames(1);
    auto rectOf = [&](const char* path) {
      return Scene().Get(path).Get<Platform::RectTransform>().ScreenRect(width, height).value();
    };
    for (const char* path : {"/Canvas/ContinueButton", "/Canvas/ContinueNotice"}) {
      const Platform::Rect r = rectOf(path), above = rectOf("/Canvas/HowToPlayButton");
      EXPECT_GE(r.x, 0) << path;
      EXPECT_LE(r.x + r.width, static_cast<float>(width)) << path;
      // Here y grows upwards from the bottom of the screen: the banner takes the lowest strip, and
      // the top edge of the rectangle is y plus height.
      EXPECT_GE(r.y, Platform::SmartBannerHeight(height)) << path << " over the banner";
      EXPECT_LE(r.y + r.height, above.y) << path << " over the how-to-play button";
    }
  }
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
