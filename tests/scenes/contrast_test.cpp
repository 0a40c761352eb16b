// Every text of every scene, panels included, reads on what is behind it in every look (theme
// and players' colours): at least 4.5:1, or 3:1 for large text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "every_scene_fixture.h"
#include "looks/looks.h"
#include "platform/preferences.h"
#include "settings/settings_keys.h"
#include "settings/stored_boolean.h"
#include "settings_ui/settings_panel_controller.h"
#include "text_contrast.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using LookCase = std::tuple<SceneCase, Looks::Look>;

class ContrastTest : public EverySceneFixture, public testing::WithParamInterface<LookCase> {
 protected:
  // The look as a player stores it, so that the settings store applies it at start.
  void StoreLook(Looks::Look look) {
    App().Prefs().SetString(SettingsKeys::kDarkTheme,
                            FormatStoredBoolean(look.theme == Looks::Theme::Dark));
    App().Prefs().SetString(
        SettingsKeys::kColorBlindColors,
        FormatStoredBoolean(look.players == Looks::PlayerColors::ColorBlindSafe));
  }
};

TEST_P(ContrastTest, EveryTextReadsOnWhatIsBehindIt) {
  const auto& [scene, look] = GetParam();
  StoreLook(look);
  Open(scene.scene);
  RunSeconds(0.5);
  ASSERT_EQ(Looks::Current(), look);
  EXPECT_THAT(LowContrastTexts(App().CurrentScene()), testing::IsEmpty());
}

// The settings panel's tabs change faces with the page shown: both pages read.
TEST_P(ContrastTest, BothPagesOfTheSettingsRead) {
  const auto& [scene, look] = GetParam();
  StoreLook(look);
  Open(scene.scene);
  Tap(scene.settingsButton);
  RunSeconds(0.5);
  auto& panel = App().CurrentScene().Get(std::string(scene.canvas) + "/SettingsPanel");
  auto& settings = panel.Get<SettingsPanelController>();
  for (int page : {1, 0}) {
    SCOPED_TRACE(page);
    settings.ShowPage(page);
    EXPECT_THAT(LowContrastTexts(App().CurrentScene()), testing::IsEmpty());
  }
}

std::string CaseName(const testing::TestParamInfo<LookCase>& info) {
  std::string name =
      std::string(std::get<0>(info.param).name) + "_" + Looks::NameOf(std::get<1>(info.param));
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContrastTest,
                         testing::Combine(testing::ValuesIn(kEveryScene),
                                          testing::ValuesIn(Looks::kEveryLook)),
                         CaseName);

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
