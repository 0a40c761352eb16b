// Scene 0 as a whole: its start, its texts, the managers it carries and the ads, on first
// entry and when a player comes back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_event.h"
#include "common/language_code.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "main_menu_fixture.h"
#include "platform/event_bus.h"
#include "platform/interface_text.h"
#include "scenes/board_scene.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {
namespace {

struct SceneText {
  const char* path;
  const char* key;
};

const SceneText kSceneTexts[] = {
    {"/Canvas/HeaderPanel/HeaderText", "GameTitle"},
    {"/Canvas/SinglePlayerButton/Text", "SinglePlayerButtonText"},
    {"/Canvas/MultiPlayerButton/Text", "MultiPlayerButtonText"},
    {"/Canvas/PlayOnlineButton/Text", "PlayOnlineButtonText"},
    {"/Canvas/HowToPlayButton/Text", "HowToPlayButtonText"},
};

const char* const kManagerObjects[] = {"SettingsManager", "I18NManager", "SoundManager",
                                       "AdmobManager"};

class MainMenuSceneTest : public MainMenuFixture {
 protected:
  std::string TextAt(const char* path) {
    return Scene().Get(path).Get<Platform::InterfaceText>().Text();
  }
  // Counts the ad calls the backend has recorded under exactly this text, so a test can take the
  // count before an action and compare it afterwards.
  int AdRecords(const std::string& what) {
    const auto& records = _backend.LocalAds().Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [&what](const auto& r) { return r.what == what; }));
  }
  // Listener counts are checked beside the root objects because a second copy could be gone from
  // the scene and still be subscribed to the bus.
  void ExpectOneOfEachManager() {
    for (const char* name : kManagerObjects) EXPECT_EQ(RootObjectsNamed(name), 1) << name;
    auto& bus = Platform::EventBus::Instance();
    EXPECT_EQ(bus.ListenerCount(GameEvent::MUSIC_CHANGED), 1u) << "one sound manager listening";
    EXPECT_EQ(bus.ListenerCount(GameEvent::LANGUANGE_CHANGED), 1u) << "one menu listening";
  }
};

TEST_F(MainMenuSceneTest, OpensWithItsManagersAndPanelsClosedAndRunsWithoutErrors) {
  OpenMenu();
  RunSeconds(3);  // the ads load meanwhile
  // googletest evaluates the streamed message only when the check fails, so front() isn't called
  // on an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_NE(SettingsManager::Instance(), nullptr);
  EXPECT_NE(I18NManager::Instance(), nullptr);
  EXPECT_NE(SoundManager::Instance(), nullptr);
  EXPECT_NE(AdmobManager::Instance(), nullptr);
  ExpectOneOfEachManager();
  for (const char* panel : {kHowToPlayPanel, kExitPanel, kSettingsPanel, kLoadingPanel})
    EXPECT_EQ(StateOf(panel), PanelState::Closed) << panel;
  EXPECT_FALSE(_app->GetInput().MultiTouchEnabled());
  EXPECT_EQ(_backend.LocalAds().VisibleBanners().size(), 1u);
  // Comparing with GetText instead of literals keeps the check valid for whichever language the
  // manager has in force.
  for (const SceneText& text : kSceneTexts)
    EXPECT_EQ(TextAt(text.path), I18NManager::Instance()->GetText(text.key)) << text.key;
}

class MainMenuLanguageTest : public MainMenuSceneTest,
                             public testing::WithParamInterface<LanguageCode> {};

TEST_P(MainMenuLanguageTest, ALanguageChangeRewritesEverySceneText) {
  OpenMenu();
  // The English text is kept because the loop below compares the screen with the manager; if the
  // language had not changed at all, both could still agree. The last check rules that out.
  const std::string english = TextAt("/Canvas/SinglePlayerButton/Text");
  I18NManager::Instance()->SetCurrentLanguage(GetParam());
  for (const SceneText& text : kSceneTexts)
    EXPECT_EQ(TextAt(text.path), I18NManager::Instance()->GetText(text.key)) << text.key;
  EXPECT_NE(TextAt("/Canvas/SinglePlayerButton/Text"), english);
}

// The lambda tells two values apart: any other language added to this list would be named French
// too, and googletest refuses duplicate test names.
INSTANTIATE_TEST_SUITE_P(Languages, MainMenuLanguageTest,
                         testing::Values(Language::Spanish, Language::French),
                         [](const auto& tc) { return tc.param == 34 ? "Spanish" : "French"; });

TEST_F(MainMenuSceneTest, ComingBackKeepsOneOfEachManagerShowsTheBannerAndAsksForAnInterstitial) {
  OpenMenu();
  RunSeconds(1);
  // The pointers are taken before leaving the menu, so the comparisons after the return show that
  // the same instances survived and that the scene's new copies did not replace them.
  SettingsManager* settings = SettingsManager::Instance();
  I18NManager* i18n = I18NManager::Instance();
  SoundManager* sound = SoundManager::Instance();
  AdmobManager* ads = AdmobManager::Instance();
  const auto banner = ads->BannerView();
  const auto interstitial = ads->Interstitial();
  const int bannersCreated = AdRecords("create banner");
  const int interstitialsCreated = AdRecords("create interstitial");

  Click("/Canvas/MultiPlayerButton");
  RunSeconds(0.5);
  // Without this the rest could pass with the menu never left.
  ASSERT_TRUE(IsStandInBoard());
  _app->OpenScene(static_cast<int>(Scenes::MainMenuScene));
  _app->RunFrame();

  EXPECT_EQ(SettingsManager::Instance(), settings);
  EXPECT_EQ(I18NManager::Instance(), i18n);
  EXPECT_EQ(SoundManager::Instance(), sound);
  EXPECT_EQ(AdmobManager::Instance(), ads);
  ExpectOneOfEachManager();
  // The banner is reused: same view, no further create record. The interstitial is replaced:
  // exactly one more is created, and the manager holds a different one.
  EXPECT_EQ(ads->BannerView(), banner);
  EXPECT_EQ(AdRecords("create banner"), bannersCreated);
  EXPECT_GE(AdRecords("show banner"), 1);
  EXPECT_EQ(AdRecords("create interstitial"), interstitialsCreated + 1);
  EXPECT_NE(ads->Interstitial(), interstitial);
  EXPECT_EQ(TextAt("/Canvas/HeaderPanel/HeaderText"), i18n->GetText("GameTitle"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MainMenuSceneTest, AGameOnTheBoardSceneLeadsBackToTheMenu) {
  SceneData::RegisterBoardScene(_app->Scenes());
  OpenMenu();
  Click("/Canvas/MultiPlayerButton");
  RunSeconds(0.5);
  ASSERT_NE(Scene().Find("/BoardSceneController"), nullptr);
  // The mode is read from the settings manager, which outlives the menu scene whose button set it.
  EXPECT_EQ(SettingsManager::Instance()->SelectedGameMode(), GameMode::Multiplayer);

  PressBack();  // the board's exit panel
  PressBack();  // back to the menu
  RunSeconds(0.5);
  ASSERT_NE(Scene().Find("/MainMenuSceneController"), nullptr);
  ExpectOneOfEachManager();
  for (const char* panel : {kHowToPlayPanel, kExitPanel, kSettingsPanel, kLoadingPanel})
    EXPECT_EQ(StateOf(panel), PanelState::Closed) << panel;
  // One more second of frames gives late errors, such as those from work started by the scene
  // change, time to show.
  RunSeconds(1);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
