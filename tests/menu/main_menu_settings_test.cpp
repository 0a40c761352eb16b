// The settings panel as the main menu holds it: its pickers find the managers the scene
// creates before them, and a save from the menu changes the menu's texts but no scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_event.h"
#include "common/language_code.h"
#include "common/scenes.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "main_menu_fixture.h"
#include "platform/event_bus.h"
#include "platform/input_field.h"
#include "platform/interface_text.h"
#include "settings/settings_keys.h"
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon::Testing {
namespace {

constexpr const char* kContent = "/Canvas/SettingsPanel/Table/Content/";

class MainMenuSettingsTest : public MainMenuFixture {
 protected:
  // Looks the picker up in the current scene on every call, since a reference kept from before a
  // scene is opened again would belong to the old one.
  ComboBox& Picker(const std::string& name) {
    return Scene().Get(kContent + name + "/ComboBox").Get<ComboBox>();
  }
  std::string FieldText(const std::string& name) {
    return Picker(name)
        .Object()
        .Get(ComboBox::kInputTextPath)
        .Get<Platform::InterfaceText>()
        .Text();
  }
  std::string Text(const char* key) { return I18NManager::Instance()->GetText(key); }
  // Presses the picker's field, then its item `item` (1 to 3).
  void Choose(const std::string& name, int item) {
    Click(std::string(kContent) + name + "/ComboBox/InputField");
    Click(std::string(kContent) + name + "/ComboBox/ItemsPanel/ScrollRect/VerticalLayout/Item" +
          std::to_string(item));
  }
};

class MainMenuPickerStartTest : public MainMenuSettingsTest,
                                public testing::WithParamInterface<bool> {};

// The settings are stored before OpenMenu, so the pickers can read them while the scene starts.
// The parameter repeats the check after the scene is opened a second time in the same app.
TEST_P(MainMenuPickerStartTest, PickersShowTheStoredSettingsBeforeThePanelFirstOpens) {
  Platform::Preferences& prefs = _app->Prefs();
  prefs.SetInt(SettingsKeys::kSelectedBoardSize, 6);
  prefs.SetInt(SettingsKeys::kSelectedAiTime, 10);
  prefs.SetInt(SettingsKeys::kSelectedAiLevel, 20);
  prefs.SetInt(I18NManager::kCurrentLanguageKey, Language::Spanish);
  OpenMenu();
  if (GetParam()) {  // a second entry: the pickers are created beside the managers' copies
    _app->OpenScene(static_cast<int>(Scenes::MainMenuScene));
    _app->RunFrame();
  }
  // Proves that the values checked below were not filled in by opening the panel.
  ASSERT_EQ(StateOf(kSettingsPanel), PanelState::Closed);

  EXPECT_EQ(Picker("combo_box_board_size").Selected(), 6);
  // The expected text is built from the text table with 6 as its argument, so the check holds in
  // Spanish without a literal here.
  EXPECT_EQ(FieldText("combo_box_board_size"),
            FormatText(Text("SettingsBoardSizeItemFormat"), std::vector<FormatArgument>{6}));
  EXPECT_EQ(Picker("combo_box_ai_time").Selected(), 10);
  EXPECT_EQ(FieldText("combo_box_ai_time"),
            FormatText(Text("SettingsAiTimeItemFormat"), std::vector<FormatArgument>{10}));
  EXPECT_EQ(Picker("combo_box_ai_level").Selected(), 20);
  EXPECT_EQ(FieldText("combo_box_ai_level"), Text("SettingsAiLevelItemHard"));
  EXPECT_EQ(Picker("combo_box_language").Selected(), Language::Spanish);
  EXPECT_EQ(FieldText("combo_box_language"), Text("SettingsLanguageSpanish"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Entries, MainMenuPickerStartTest, testing::Bool(),
                         [](const auto& tc) { return tc.param ? "Again" : "First"; });

// Shared by the three listeners below, which are plain functions and so have no object to record
// the order of events in. The test has to clear it before use.
std::vector<std::string> heard;
void HeardLanguage() {
  heard.push_back(GameEvent::LANGUANGE_CHANGED);
}
void HeardMusic() {
  heard.push_back(GameEvent::MUSIC_CHANGED);
}
void HeardBoardSize() {
  heard.push_back(GameEvent::BOARD_SIZE_CHANGED);
}

TEST_F(MainMenuSettingsTest, SavingSpanishAndANewBoardSizeRewritesTheMenuAndLoadsNothing) {
  _app->Prefs().SetInt(SettingsKeys::kSelectedBoardSize, 5);
  OpenMenu();
  auto& bus = Platform::EventBus::Instance();
  heard.clear();
  // Added after OpenMenu, so that events sent while the menu starts are not recorded and the list
  // holds what the save causes.
  bus.AddListener(GameEvent::LANGUANGE_CHANGED, Platform::Listener::Of(&HeardLanguage));
  bus.AddListener(GameEvent::MUSIC_CHANGED, Platform::Listener::Of(&HeardMusic));
  bus.AddListener(GameEvent::BOARD_SIZE_CHANGED, Platform::Listener::Of(&HeardBoardSize));

  PressMenu();
  ASSERT_EQ(StateOf(kSettingsPanel), PanelState::Shown);
  // Item 2 is Spanish and item 3 is the board of side 6, which the stored values confirm after the
  // save. The side was stored as 5 before, so the save really changes it.
  Choose("combo_box_language", 2);
  Choose("combo_box_board_size", 3);
  Click("/Canvas/SettingsPanel/Table/Footer/btn_save");

  // The order counts as well as the set: language first, then music, then board size. The music
  // event comes although no sound setting was touched.
  EXPECT_EQ(heard, (std::vector<std::string>{GameEvent::LANGUANGE_CHANGED, GameEvent::MUSIC_CHANGED,
                                             GameEvent::BOARD_SIZE_CHANGED}));
  EXPECT_EQ(_app->Prefs().GetInt(I18NManager::kCurrentLanguageKey), Language::Spanish);
  EXPECT_EQ(_app->Prefs().GetInt(SettingsKeys::kSelectedBoardSize), 6);
  // Text reads the language now in force, so this alone would also pass in English; the check of
  // CurrentLanguage after it settles that it is Spanish.
  EXPECT_EQ(Scene().Get("/Canvas/SinglePlayerButton/Text").Get<Platform::InterfaceText>().Text(),
            Text("SinglePlayerButtonText"));
  EXPECT_EQ(I18NManager::Instance()->CurrentLanguage(), Language::Spanish);
  EXPECT_EQ(StateOf(kSettingsPanel), PanelState::Hiding);
  // Gives the hiding panel time to close and a scene load, had the save asked for one, time to
  // happen.
  RunSeconds(1);
  EXPECT_EQ(StateOf(kSettingsPanel), PanelState::Closed);
  EXPECT_FALSE(IsStandInBoard());
  EXPECT_TRUE(Scene().Find("/MainMenuSceneController"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The choices of who starts and the players' names: shown as stored, a draft until saved, saved
// clean; the level's line says what the level picked is, in the language in force.
TEST_F(MainMenuSettingsTest, WhoStartsAndTheNamesAreSavedAndTheLevelIsDescribed) {
  Platform::Preferences& prefs = _app->Prefs();
  prefs.SetInt(SettingsKeys::kWhoStarts, static_cast<int32_t>(WhoStarts::Computer));
  prefs.SetString(SettingsKeys::kPlayer1Name, "Ana");
  OpenMenu();
  PressMenu();
  ASSERT_EQ(StateOf(kSettingsPanel), PanelState::Shown);
  EXPECT_EQ(FieldText("combo_box_who_starts"), "The computer");
  // The return type is written out because a lambda would otherwise return the field by value, and
  // SetText would change a copy.
  auto field = [this](int seat) -> Platform::InputField& {
    return Scene()
        .Get(std::string(kContent) + "input_player" + std::to_string(seat) + "_name")
        .Get<Platform::InputField>();
  };
  EXPECT_EQ(field(1).Text(), "Ana");
  EXPECT_EQ(field(2).Text(), "");
  EXPECT_EQ(field(2).Placeholder(), "Player 2");
  auto description = [this] {
    return Scene()
        .Get(std::string(kContent) + "txt_ai_level_description")
        .Get<Platform::InterfaceText>()
        .Text();
  };
  EXPECT_EQ(description(), "Easy: sees a few lines ahead");
  Choose("combo_box_ai_level", 3);
  // The description follows the pick at once, before anything is saved.
  EXPECT_EQ(description(), "Hard: plays perfectly from the middle of the game");

  // Cancel keeps what was stored.
  Choose("combo_box_who_starts", 3);
  field(2).SetText("Léo");
  Click("/Canvas/SettingsPanel/Table/Footer/btn_cancel");
  EXPECT_EQ(prefs.GetInt(SettingsKeys::kWhoStarts), static_cast<int32_t>(WhoStarts::Computer));
  // HasKey tells a name that was not written from one written as empty.
  EXPECT_FALSE(prefs.HasKey(SettingsKeys::kPlayer2Name));

  // The panel opens on the stored values again; Save writes the new ones.
  FinishHiding();
  PressMenu();
  EXPECT_EQ(field(2).Text(), "");
  EXPECT_EQ(description(), "Easy: sees a few lines ahead");
  Choose("combo_box_who_starts", 3);
  EXPECT_EQ(FieldText("combo_box_who_starts"), "Take turns");
  // Saving trims the outer blanks and keeps the one between the words.
  field(1).SetText("  Ana María  ");
  // Saving drops the control byte 0x1b and keeps the next two bytes, the UTF-8 form of é. The last
  // escape ends at the o, which is not a hex digit.
  field(2).SetText("L\x1b\xc3\xa9o");
  Click("/Canvas/SettingsPanel/Table/Footer/btn_save");
  EXPECT_EQ(prefs.GetInt(SettingsKeys::kWhoStarts), static_cast<int32_t>(WhoStarts::TakeTurns));
  EXPECT_EQ(prefs.GetString(SettingsKeys::kPlayer1Name), "Ana María");
  EXPECT_EQ(prefs.GetString(SettingsKeys::kPlayer2Name), "Léo");

  // In another language, the line says the level in its words.
  prefs.SetInt(SettingsKeys::kSelectedAiLevel, 10);
  I18NManager::Instance()->SetCurrentLanguage(Language::French);
  FinishHiding();
  PressMenu();
  EXPECT_EQ(description(), "Normal\u00a0: voit plus loin et se bat pour les longues chaînes");
  EXPECT_EQ(FieldText("combo_box_who_starts"), "Chacun son tour");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
