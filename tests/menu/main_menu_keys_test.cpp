// The back and menu keys of the main menu, as sequences of player actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_menu_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

enum class Step {
  Back,
  Menu,
  BothKeys,      // back and menu in the same frame
  OpenSettings,  // the header's settings button
  OpenHowToPlay,
  OpenExit,      // the header's exit button
  ExitNo,        // the exit panel's no button: the panel starts hiding
  FinishHiding,  // hiding panels close
};

// One row of the table: the steps run in order on a freshly opened menu, and the rest is what must
// hold after the last one. The loading panel has no field because the test expects it closed for
// every row.
struct KeyCase {
  std::string name;
  std::vector<Step> steps;
  // True means that the last step quits; a quit at an earlier step fails the row at the check made
  // before the next one.
  bool quits;
  // The last three values of a row follow this order, so C, C, H means that the settings panel
  // alone is hiding.
  PanelState howToPlay, exit, settings;
};

constexpr auto C = PanelState::Closed;
constexpr auto S = PanelState::Shown;
constexpr auto H = PanelState::Hiding;

// Opening one panel sends the one already open into hiding, which several rows rely on.
// OpenSettings, OpenExit, Back ends as C, S, H: the exit button leaves settings hiding, then the
// key quits with the exit panel still shown.
const KeyCase kKeyCases[] = {
    {"BackWithNoPanelOpensTheExitPanel", {Step::Back}, false, C, S, C},
    {"SecondBackQuits", {Step::Back, Step::Back}, true, C, S, C},
    {"BackWhileTheExitPanelIsHidingQuits",
     {Step::OpenExit, Step::ExitNo, Step::Back},
     true,
     C,
     H,
     C},
    {"BackOnceTheExitPanelHasClosedOpensItAgain",
     {Step::OpenExit, Step::ExitNo, Step::FinishHiding, Step::Back},
     false,
     C,
     S,
     C},
    {"BackHidesTheSettingsPanelOnly", {Step::OpenSettings, Step::Back}, false, C, C, H},
    {"BackHidesTheHowToPlayPanelOnly", {Step::OpenHowToPlay, Step::Back}, false, H, C, C},
    {"BackWhileTheSettingsPanelIsHidingOpensNothing",
     {Step::OpenSettings, Step::Back, Step::Back},
     false,
     C,
     C,
     H},
    {"BackOnceTheSettingsPanelHasClosedOpensTheExitPanel",
     {Step::OpenSettings, Step::Back, Step::FinishHiding, Step::Back},
     false,
     C,
     S,
     C},
    {"BackHidesSettingsBeforeAHidingHowToPlay",
     {Step::OpenHowToPlay, Step::OpenSettings, Step::Back},
     false,
     H,
     C,
     H},
    {"BackQuitsBeforeHidingSettings",
     {Step::OpenSettings, Step::OpenExit, Step::Back},
     true,
     C,
     S,
     H},
    {"MenuOpensTheSettingsPanel", {Step::Menu}, false, C, C, S},
    {"SecondMenuHidesTheSettingsPanel", {Step::Menu, Step::Menu}, false, C, C, H},
    {"MenuWhileTheSettingsPanelIsHidingKeepsItHiding",
     {Step::Menu, Step::Menu, Step::Menu},
     false,
     C,
     C,
     H},
    {"MenuOverHowToPlayHidesItAndOpensSettings", {Step::OpenHowToPlay, Step::Menu}, false, H, C, S},
    {"MenuOverTheExitPanelHidesItAndOpensSettings", {Step::OpenExit, Step::Menu}, false, C, H, S},
    {"BackAndMenuTogetherHandleOnlyBack", {Step::BothKeys}, false, C, S, C},
    {"BackAndMenuTogetherWithTheExitPanelOpenQuit",
     {Step::OpenExit, Step::BothKeys},
     true,
     C,
     S,
     C},
};

class MainMenuKeysTest : public MainMenuFixture, public testing::WithParamInterface<KeyCase> {
 protected:
  void Run(Step step) {
    switch (step) {
      case Step::Back:
        PressBack();
        break;
      case Step::Menu:
        PressMenu();
        break;
      case Step::BothKeys:
        // Both keys go to the backend before the one RunFrame, so the app meets them in the same
        // frame. A frame between them would test Back followed by Menu instead.
        _backend.PressBack();
        _backend.PressMenu();
        _app->RunFrame();
        break;
      case Step::OpenSettings:
        Click("/Canvas/HeaderPanel/SettingsButton");
        break;
      case Step::OpenHowToPlay:
        Click("/Canvas/HowToPlayButton");
        break;
      case Step::OpenExit:
        Click("/Canvas/HeaderPanel/ExitButton");
        break;
      case Step::ExitNo:
        Click("/Canvas/ExitPanel/Table/Footer/btn_no");
        break;
      case Step::FinishHiding:
        // This calls the method inherited from the fixture; the step of the same name is scoped to
        // the enum and doesn't hide it.
        FinishHiding();
        break;
    }
  }
};

TEST_P(MainMenuKeysTest, LeavesThePanelsAsExpected) {
  const KeyCase& c = GetParam();
  OpenMenu();
  for (Step step : c.steps) {
    // Checked before each step, so a sequence that quits too early stops here. For SecondBackQuits
    // it passes twice, and the quit from the second Back is seen by the check after the loop.
    ASSERT_FALSE(_app->QuitRequested()) << "quit before the last step";
    Run(step);
  }
  EXPECT_EQ(_app->QuitRequested(), c.quits);
  EXPECT_EQ(StateOf(kHowToPlayPanel), c.howToPlay);
  EXPECT_EQ(StateOf(kExitPanel), c.exit);
  EXPECT_EQ(StateOf(kSettingsPanel), c.settings);
  EXPECT_EQ(StateOf(kLoadingPanel), PanelState::Closed);
  EXPECT_EQ(_app->PendingSceneLoad(), std::nullopt);
  EXPECT_TRUE(Scene().Find("/MainMenuSceneController")) << "the keys never leave the scene";
}

INSTANTIATE_TEST_SUITE_P(Sequences, MainMenuKeysTest, testing::ValuesIn(kKeyCases),
                         [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
