// What every scene shares, through the headless backend: the real settings panel, panels that
// take the presses made over them, and a first run without errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "every_scene_fixture.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "settings/settings_manager.h"
#include "settings/settings_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

class EverySceneTest : public EverySceneFixture, public testing::WithParamInterface<SceneCase> {
 protected:
  void SetUp() override {
    EverySceneFixture::SetUp();
    Open(GetParam().scene);
  }
  std::string Canvas(const std::string& below) { return GetParam().canvas + below; }
  bool Shown(const std::string& panel) {
    return At(panel).ActiveInHierarchy() &&
           At(panel).Get<Platform::Animator>().GetBool(PanelController::IS_SHOWN);
  }
};

TEST_P(EverySceneTest, RunsWithoutErrors) {
  RunSeconds(2);
  EXPECT_EQ(SceneIndex(), static_cast<int>(GetParam().scene));
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_P(EverySceneTest, TheSettingsPanelSavesWhatThePlayerPicks) {
  const std::string panel = Canvas("/SettingsPanel");
  ASSERT_NE(At(panel).Find<SettingsPanelController>(), nullptr);
  SettingsManager& settings = *SettingsManager::Instance();
  const int before = settings.SelectedBoardSize();
  ASSERT_NE(before, 6);

  Tap(GetParam().settingsButton);
  ASSERT_TRUE(Shown(panel));
  const std::string picker = panel + "/Table/Content/combo_box_board_size/ComboBox";
  Tap(picker + "/InputField");
  Tap(picker + "/ItemsPanel/ScrollRect/VerticalLayout/Item3");
  Tap(panel + "/Table/Content/tgl_music");
  EXPECT_EQ(settings.SelectedBoardSize(), before) << "a pick is a draft until saved";
  Tap(panel + "/Table/Footer/btn_save");

  EXPECT_EQ(settings.SelectedBoardSize(), 6);
  EXPECT_FALSE(settings.MusicEnabled());
  EXPECT_FALSE(Shown(panel));
  RunSeconds(1);
  EXPECT_THAT(Errors(), testing::IsEmpty());
}

// An open panel's backdrop lies over the whole screen: a press on it over a button of the
// scene, outside the panel's table, does not reach the button.
TEST_P(EverySceneTest, AnOpenPanelTakesThePressesOverTheButtonsBelowIt) {
  int presses = 0;
  Platform::SceneObject& covered = At(GetParam().coveredButton);
  covered.Get<Platform::Button>().AddClickListener([&presses] { ++presses; });
  auto& loading = At(Canvas("/LoadingPanel")).Get<LoadingPanelController>();
  loading.ShowPanel();
  RunSeconds(0.5);

  Tap(GetParam().coveredButton);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(Shown(Canvas("/LoadingPanel")));
  EXPECT_EQ(SceneIndex(), static_cast<int>(GetParam().scene));

  loading.HidePanel();
  RunSeconds(0.5);
  ASSERT_FALSE(loading.IsOpen());
  Tap(GetParam().coveredButton);
  EXPECT_EQ(presses, 1) << "the press lands once the panel has gone";
}

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneTest, testing::ValuesIn(EVERY_SCENE),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
