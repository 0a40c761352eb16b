// What every scene shares, through the headless backend: the real settings panel and a first
// run without errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "every_scene_fixture.h"
#include "platform/animator.h"
#include "settings/settings_manager.h"
#include "settings/settings_panel_controller.h"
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

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneTest, testing::ValuesIn(EVERY_SCENE),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
