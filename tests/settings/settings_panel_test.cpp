/*
 * Drives the settings panel the way a player does, by pressing toggles and list items, and
 * compares its texts, events, click sounds and stored file. The shared fixture builds a scene from
 * given stored settings; Open then shows the panel and its controls hold a draft until
 * SaveSettings writes it or cancelling drops it. The panel takes time to close, so a test runs it
 * until closed before opening it again. Parameterized suites cover reduced motion, the effects
 * setting and scenes that lack a manager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/game_event.h"
#include "i18n/i18n_manager.h"
#include "looks/looks.h"
#include "platform/animator.h"
#include "platform/event_bus.h"
#include "platform/image.h"
#include "platform/listener.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings_ui_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::ElementsAre;

// The settings and language events in the order heard.
struct EventJournal {
  std::vector<std::string> events;
  void OnLanguage() { events.push_back(GameEvent::LANGUANGE_CHANGED); }
  void OnMusic() { events.push_back(GameEvent::MUSIC_CHANGED); }
  void OnBoardSize() { events.push_back(GameEvent::BOARD_SIZE_CHANGED); }
  void OnAiTime() { events.push_back(GameEvent::AI_TIME_CHANGED); }
  // The bus refers to this journal by address, so it must live as long as events are raised. Tests
  // call this after OpenScene, which keeps the events of the scene's start out of the list.
  void Listen() {
    auto& bus = Platform::EventBus::Instance();
    using Platform::Listener;
    bus.AddListener(GameEvent::LANGUANGE_CHANGED, Listener::Of(this, &EventJournal::OnLanguage));
    bus.AddListener(GameEvent::MUSIC_CHANGED, Listener::Of(this, &EventJournal::OnMusic));
    bus.AddListener(GameEvent::BOARD_SIZE_CHANGED, Listener::Of(this, &EventJournal::OnBoardSize));
    bus.AddListener(GameEvent::AI_TIME_CHANGED, Listener::Of(this, &EventJournal::OnAiTime));
  }
};

using SettingsPanelTest = SettingsUiFixture;

TEST_F(SettingsPanelTest, OpensOnTheStoredSettingsWithEveryTextInTheLanguageInForce) {
  // Apart from the effects, the values differ from what an empty store gives (music on, board 5,
  // time 1, level 2, English), so a control left at its default fails the test.
  OpenScene({.music = false,
             .effects = true,
             .boardSize = 6,
             .aiTime = 5,
             .aiLevel = 20,
             .language = Language::French});
  Open();
  SettingsPanelController& panel = Panel();

  EXPECT_TRUE(panel.IsOpen());
  // This animator flag is what shows and hides the panel on screen, so it has to agree with
  // IsOpen.
  EXPECT_TRUE(PanelObject().Get<Platform::Animator>().GetBool(PanelController::kIsShown));
  EXPECT_FALSE(panel.MusicToggle()->IsOn());
  EXPECT_TRUE(panel.EffectsToggle()->IsOn());
  EXPECT_EQ(panel.LanguagePicker()->Selected(), Language::French);
  EXPECT_EQ(panel.BoardSizePicker()->Selected(), 6);
  EXPECT_EQ(panel.AiTimePicker()->Selected(), 5);
  EXPECT_EQ(panel.AiLevelPicker()->Selected(), 20);

  EXPECT_EQ(FieldText(*panel.LanguagePicker()), "Français");
  EXPECT_EQ(FieldText(*panel.BoardSizePicker()), "Plateau 6x6");
  EXPECT_EQ(FieldText(*panel.AiTimePicker()), "~5 Secondes");
  EXPECT_EQ(FieldText(*panel.AiLevelPicker()), "Difficile");

  // French puts a no-break space before the colon. The comparison is exact, so an ordinary space
  // in the catalogue would fail.
  const std::pair<const char*, const char*> labels[] = {
      {"Table/Content/txt_language_text", "Langue\u00a0:"},
      {"Table/Content/txt_music_text", "Musique\u00a0:"},
      {"Table/Content/txt_sound_text", "Effets sonores\u00a0:"},
      {"Table/Content/txt_ai_level_text", "Niveau de l'IA\u00a0:"},
      {"Table/Content/txt_ai_time_text", "Temps pour l'IA\u00a0:"},
      {"Table/Content/txt_board_size_text", "Taille du plateau\u00a0:"},
      {"Table/Footer/btn_save/Text", "Enregistrer"},
      {"Table/Footer/btn_cancel/Text", "Annuler"},
  };
  for (const auto& [path, text] : labels) EXPECT_EQ(TextBelowPanel(path), text) << path;

  // Each language is listed under its own name whatever language is in force, so a player can find
  // theirs in a panel they cannot read.
  EXPECT_THAT(ItemTexts(*panel.LanguagePicker()), ElementsAre("English", "Español", "Français"));
  EXPECT_THAT(ItemTexts(*panel.BoardSizePicker()),
              ElementsAre("Plateau 4x4", "Plateau 5x5", "Plateau 6x6"));
  EXPECT_THAT(ItemTexts(*panel.AiTimePicker()),
              ElementsAre("~1 Seconde", "~5 Secondes", "~10 Secondes"));
  EXPECT_THAT(ItemTexts(*panel.AiLevelPicker()), ElementsAre("Facile", "Normal", "Difficile"));

  EXPECT_EQ(Clicks(), 0) << "opening the panel is not a change of a toggle";
}

TEST_F(SettingsPanelTest, SavingSpanishAnnouncesTheLanguageFirstStoresItAndReopensInSpanish) {
  OpenScene();  // an English device, nothing stored
  EventJournal journal;
  journal.Listen();
  Open();
  LanguageComboBox& picker = *Panel().LanguagePicker();
  picker.ShowPanel();
  // Items are counted from 1, so 2 is Español in the list English, Español, Français.
  PressItem(picker, 2);
  Panel().SaveSettings();

  // The language is announced before the three events of the settings store.
  EXPECT_THAT(journal.events,
              ElementsAre(GameEvent::LANGUANGE_CHANGED, GameEvent::MUSIC_CHANGED,
                          GameEvent::BOARD_SIZE_CHANGED, GameEvent::AI_TIME_CHANGED));
  EXPECT_EQ(I18NManager::Instance()->CurrentLanguage(), Language::Spanish);
  EXPECT_EQ(StoredFile().value(I18NManager::kCurrentLanguageKey, 0), Language::Spanish)
      << "the save's flush stores the language too";

  // Opening again loads the texts anew, which is where the new language must show.
  RunUntilClosed();
  Open();
  EXPECT_EQ(TextBelowPanel("Table/Footer/btn_save/Text"), "Guardar");
  EXPECT_EQ(TextBelowPanel("Table/Content/txt_music_text"), "Música:");
  EXPECT_EQ(FieldText(*Panel().LanguagePicker()), "Español");
  EXPECT_EQ(FieldText(*Panel().BoardSizePicker()), "Tablero 5x5");
  EXPECT_EQ(FieldText(*Panel().AiTimePicker()), "~1 Segundo");
  EXPECT_THAT(ItemTexts(*Panel().AiLevelPicker()), ElementsAre("Fácil", "Normal", "Difícil"));
}

TEST_F(SettingsPanelTest, SavingWritesEveryControlAndHidesThePanel) {
  OpenScene();
  Open();
  SettingsPanelController& panel = Panel();
  // Nothing is stored, so both toggles start on and a single press switches each off.
  panel.MusicToggle()->Press();
  panel.EffectsToggle()->Press();
  // By position, these presses choose a 4x4 board, 10 seconds, level 10 and French. The positions
  // differ from the values, so storing a position by mistake would be noticed.
  PressItem(*panel.BoardSizePicker(), 1);
  PressItem(*panel.AiTimePicker(), 3);
  PressItem(*panel.AiLevelPicker(), 2);
  PressItem(*panel.LanguagePicker(), 3);
  panel.SaveSettings();

  const nlohmann::json file = StoredFile();
  // The fallbacks, an empty text here and 0 below, differ from the expected values, so a missing
  // key fails too.
  EXPECT_EQ(file.value(SettingsKeys::kMusicEnabled, ""), "False");
  EXPECT_EQ(file.value(SettingsKeys::kSoundEffectsEnabled, ""), "False");
  EXPECT_EQ(file.value(SettingsKeys::kSelectedBoardSize, 0), 4);
  EXPECT_EQ(file.value(SettingsKeys::kSelectedAiTime, 0), 10);
  EXPECT_EQ(file.value(SettingsKeys::kSelectedAiLevel, 0), 10);
  EXPECT_EQ(file.value(I18NManager::kCurrentLanguageKey, 0), Language::French);
  EXPECT_FALSE(MusicPlaying()) << "the sound manager heard the saved music setting";
  // The flag drops as soon as the save is done, while the panel still needs frames to finish
  // closing.
  EXPECT_FALSE(PanelObject().Get<Platform::Animator>().GetBool(PanelController::kIsShown));
  RunUntilClosed();
}

TEST_F(SettingsPanelTest, SavingWithNothingChangedStillAnnouncesTheSettingsAndFlushes) {
  OpenScene();
  EventJournal journal;
  journal.Listen();
  Open();
  Panel().SaveSettings();

  // The language is announced only when it changes, unlike the three settings events, which follow
  // each save.
  EXPECT_THAT(journal.events, ElementsAre(GameEvent::MUSIC_CHANGED, GameEvent::BOARD_SIZE_CHANGED,
                                          GameEvent::AI_TIME_CHANGED));
  const nlohmann::json file = StoredFile();
  // Saving writes the controls even when they still show defaults, so keys that were absent before
  // now exist.
  EXPECT_EQ(file.value(SettingsKeys::kMusicEnabled, ""), "True");
  EXPECT_EQ(file.value(SettingsKeys::kSelectedBoardSize, 0), 5);
  EXPECT_EQ(file.value(SettingsKeys::kSelectedAiLevel, 0), 2);
  EXPECT_FALSE(file.contains(I18NManager::kCurrentLanguageKey))
      << "English on an English device keeps following the device";
  // The one click comes from saving itself, as no toggle was pressed.
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(SettingsPanelTest, CancelDiscardsTheDraftAndTheNextOpeningShowsTheStoredSettings) {
  OpenScene();
  Open();
  // Without this, the later check that music still plays could not tell a discarded draft from
  // music that had not started.
  ASSERT_TRUE(MusicPlaying());
  SettingsPanelController& panel = Panel();
  panel.MusicToggle()->Press();
  PressItem(*panel.BoardSizePicker(), 1);
  PressItem(*panel.AiLevelPicker(), 3);
  PressItem(*panel.LanguagePicker(), 2);
  // Drops the click of the music toggle, so the count below covers cancelling alone.
  ForgetSounds();
  CancelAndClose();

  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(MusicPlaying());
  // Looks at the preferences in memory, not just the file: a draft value left there would reach
  // the disk with the next flush.
  for (const char* key : {SettingsKeys::kMusicEnabled, SettingsKeys::kSelectedBoardSize,
                          SettingsKeys::kSelectedAiLevel, I18NManager::kCurrentLanguageKey})
    EXPECT_FALSE(App().Prefs().HasKey(key)) << key;
  EXPECT_EQ(I18NManager::Instance()->CurrentLanguage(), Language::English);

  ForgetSounds();
  Open();
  // The same panel object is used again, so opening has to overwrite the draft still held by its
  // controls.
  EXPECT_TRUE(panel.MusicToggle()->IsOn());
  EXPECT_EQ(panel.BoardSizePicker()->Selected(), 5);
  EXPECT_EQ(FieldText(*panel.BoardSizePicker()), "5x5 Board");
  EXPECT_EQ(panel.AiLevelPicker()->Selected(), 2);
  EXPECT_EQ(panel.LanguagePicker()->Selected(), Language::English);
  EXPECT_EQ(FieldText(*panel.LanguagePicker()), "English");
  EXPECT_EQ(Clicks(), 0) << "putting the toggle back to the stored value is not a click";
}

TEST_F(SettingsPanelTest, EachToggleChangeClicksOnceAfterManyOpenings) {
  OpenScene();
  for (int i = 0; i < 12; ++i) {
    Open();
    // Saves on passes 0, 3, 6 and 9 and cancels on the other eight, so both ways of closing are
    // repeated.
    if (i % 3 == 0) {
      Panel().SaveSettings();
      RunUntilClosed();
    } else {
      CancelAndClose();
    }
  }
  Open();
  ForgetSounds();
  Panel().MusicToggle()->Press();
  // If each opening attached the click handler once more, a single press would now sound thirteen
  // times.
  EXPECT_EQ(Clicks(), 1);
  Panel().EffectsToggle()->Press();
  EXPECT_EQ(Clicks(), 2) << "switching effects off while they are stored on clicks";
}

TEST_F(SettingsPanelTest, APanelShownAtItsFirstFrameLoadsItsControlsAndTextsThen) {
  // The panel is active when the scene starts and Open is not called, so the first frame has to do
  // the loading.
  OpenScene({.aiLevel = 10, .language = Language::Spanish}, {}, /*closedAtStart=*/false);
  ASSERT_NE(Panel().AiLevelPicker(), nullptr);
  EXPECT_EQ(Panel().AiLevelPicker()->Selected(), 10);
  EXPECT_EQ(TextBelowPanel("Table/Footer/btn_cancel/Text"), "Cancelar");
  ForgetSounds();
  Panel().EffectsToggle()->Press();
  // Exactly one click shows that this way of starting attaches the toggle's handler, and does so
  // once.
  EXPECT_EQ(Clicks(), 1);
}

// The display page: its toggles open on the stored look, and Save applies the new look at once
// (what is already on screen shows it) and says so once; saving it again says nothing.
TEST_F(SettingsPanelTest, TheDisplayPageOpensOnTheStoredLookAndSaveAppliesANewOneAtOnce) {
  OpenScene({.colorBlind = true});
  ASSERT_EQ(Looks::Current().players, Looks::PlayerColors::ColorBlindSafe)
      << "the store applies the stored look when it is created";
  // The counter object keeps a pointer to this local, so both must outlive the last event raised
  // in the test.
  int lookChanges = 0;
  struct Counter {
    int* count;
    void Heard() { ++*count; }
  } counter{&lookChanges};
  // Added after OpenScene, so applying the stored look at the start is not counted.
  Platform::EventBus::Instance().AddListener(GameEvent::kLookChanged,
                                             Platform::Listener::Of(&counter, &Counter::Heard));
  Platform::Image onScreen;
  // The colour is given as a swatch for a role, not as fixed numbers, which lets the image follow
  // a later change of look without being set again.
  onScreen.SetColor(Looks::SwatchOf(Looks::Role::Background));

  Open();
  SettingsPanelController& panel = Panel();
  EXPECT_EQ(panel.Page(), 0);
  EXPECT_TRUE(PanelObject().Get("Table/Content").ActiveSelf());
  EXPECT_FALSE(PanelObject().Get("Table/Display").ActiveSelf());
  EXPECT_FALSE(panel.DarkThemeToggle()->IsOn());
  EXPECT_TRUE(panel.ColorBlindToggle()->IsOn());
  // Page 0 is the game's page and page 1 the display page; changing page swaps which of the two
  // objects is active.
  panel.ShowPage(1);
  EXPECT_FALSE(PanelObject().Get("Table/Content").ActiveSelf());
  EXPECT_TRUE(PanelObject().Get("Table/Display").ActiveSelf());
  panel.DarkThemeToggle()->Press();
  panel.ColorBlindToggle()->Press();
  EXPECT_EQ(Looks::Current().theme, Looks::Theme::Light) << "a draft until saved";
  panel.SaveSettings();

  const Looks::Look dark{Looks::Theme::Dark, Looks::PlayerColors::Standard};
  EXPECT_EQ(Looks::Current(), dark);
  EXPECT_EQ(onScreen.GetColor(), Looks::ColorOf(dark, Looks::Role::Background));
  // Theme and player colours both changed, but they form one look and are announced together.
  EXPECT_EQ(lookChanges, 1);
  const nlohmann::json file = StoredFile();
  EXPECT_EQ(file.value(SettingsKeys::kDarkTheme, ""), "True");
  EXPECT_EQ(file.value(SettingsKeys::kColorBlindColors, ""), "False");
  RunUntilClosed();

  Open();
  EXPECT_EQ(panel.Page(), 0) << "the panel opens on the game's page";
  EXPECT_TRUE(panel.DarkThemeToggle()->IsOn());
  // Saves without touching a toggle, so the look is the one already in force.
  panel.SaveSettings();
  EXPECT_EQ(lookChanges, 1) << "the same look again is no change";
  RunUntilClosed();
}

// Reduced motion follows the device until the player saves another choice than it.
struct MotionCase {
  const char* name;
  bool deviceWish;
  // Empty means that the file holds no key, which is different from a stored false: an empty value
  // lets the device decide.
  std::optional<bool> stored;
  bool pressToggle;
  // What the store reports after saving, whether it comes from a stored choice or from the device.
  bool readAfterSave;
  bool storedAfterSave;  // a key written
};
void PrintTo(const MotionCase& c, std::ostream* os) {
  *os << c.name;
}
class SettingsPanelMotionTest : public SettingsUiFixture,
                                public testing::WithParamInterface<MotionCase> {};

TEST_P(SettingsPanelMotionTest, ReducedMotionFollowsTheDeviceUntilChosen) {
  const MotionCase& c = GetParam();
  // Set before the scene opens, so the device's wish is already known when the store and the panel
  // are created.
  Backend().SetPrefersReducedMotion(c.deviceWish);
  OpenScene({.reducedMotion = c.stored});
  Open();
  SettingsPanelController& panel = Panel();
  // A stored choice wins, even a stored false; the device is asked only when nothing is stored.
  EXPECT_EQ(panel.ReducedMotionToggle()->IsOn(), c.stored.value_or(c.deviceWish));
  if (c.pressToggle) panel.ReducedMotionToggle()->Press();
  panel.SaveSettings();
  EXPECT_EQ(SettingsManager::Instance()->ReducedMotion(), c.readAfterSave);
  EXPECT_EQ(StoredFile().contains(SettingsKeys::kReducedMotion), c.storedAfterSave);
  RunUntilClosed();
}

// When the device wishes reduced motion and nothing is stored, the toggle opens on. Saving it
// untouched writes no key, so a later change on the device still counts. Pressing it first gives
// off, which differs from the device, so the key is written. In the last row a key already stored
// stays, though the toggle was not pressed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPanelMotionTest,
    testing::Values(MotionCase{"DeviceWishKeptUnsaved", true, std::nullopt, false, true, false},
                    MotionCase{"NoWishKeptUnsaved", false, std::nullopt, false, false, false},
                    MotionCase{"ChosenAgainstTheDevice", true, std::nullopt, true, false, true},
                    MotionCase{"ChosenOnWithoutAWish", false, std::nullopt, true, true, true},
                    MotionCase{"StoredChoiceWinsOverTheDevice", true, false, false, false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SettingsPanelTest, AMissingControlIsReportedWithItsPath) {
  OpenScene();
  // No frame is run before the panel is shown, so the lookup must already pass over an object that
  // is marked as destroyed.
  PanelObject().Get(SettingsPanelController::kEffectsTogglePath).Destroy();
  try {
    Panel().ShowPanel();
    // Without this line a panel that opened quietly would let the test pass, because the check
    // sits in the catch block.
    FAIL() << "opened without its effects toggle";
  } catch (const Platform::LookupError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("tgl_sound_effects"));
  }
}

// The stored effects setting decides every click, not the toggle's state.
struct EffectsCase {
  const char* name;
  bool storedEffects;
  // Counted while the old setting is still stored: effects stored on click even as the toggle goes
  // off.
  int toggleClicks;     // switching the effects toggle to the other state
  int saveClicks;       // then saving
  int clicksAfterSave;  // then switching the music toggle
};
void PrintTo(const EffectsCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsPanelEffectsTest : public SettingsUiFixture,
                                 public testing::WithParamInterface<EffectsCase> {};

TEST_P(SettingsPanelEffectsTest, ClicksFollowTheStoredEffectsSetting) {
  const EffectsCase& c = GetParam();
  OpenScene({.effects = c.storedEffects});
  Open();
  ForgetSounds();
  Panel().EffectsToggle()->Press();
  // Pressing changes only the draft, so the stored setting still decides whether this press is
  // heard.
  EXPECT_EQ(Clicks(), c.toggleClicks);
  Panel().SaveSettings();
  // The counts add up, as the sounds are not forgotten in between. The click of the save follows
  // the setting from before the save, so switching effects on and saving is silent.
  EXPECT_EQ(Clicks(), c.toggleClicks + c.saveClicks);
  RunUntilClosed();
  Open();
  Panel().MusicToggle()->Press();
  EXPECT_EQ(Clicks(), c.toggleClicks + c.saveClicks + c.clicksAfterSave);
}

// The first row totals 1 + 1 + 0 = 2 clicks, because effects are off once saved. The second totals
// 0 + 0 + 1 = 1, because only the music toggle is pressed after effects were stored on.
INSTANTIATE_TEST_SUITE_P(StoredOnOrOff, SettingsPanelEffectsTest,
                         testing::Values(EffectsCase{"StoredOnSwitchedOff", true, 1, 1, 0},
                                         EffectsCase{"StoredOffSwitchedOn", false, 0, 0, 1}),
                         [](const testing::TestParamInfo<EffectsCase>& tc) {
                           return tc.param.name;
                         });

// Scenes opened on their own may lack a manager: the panel still opens, saves what it can
// and closes, without an error.
struct MissingManagerCase {
  const char* name;
  // The first flag stands for the settings store and the second for the text catalogue, as the
  // rows below show.
  Managers managers;
  const char* musicLabel;  // after opening
  bool boardSizeStored;    // after choosing 4x4 and saving
};
void PrintTo(const MissingManagerCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsPanelWithoutManagerTest : public SettingsUiFixture,
                                        public testing::WithParamInterface<MissingManagerCase> {};

TEST_P(SettingsPanelWithoutManagerTest, OpensSavesWhatItCanAndCloses) {
  const MissingManagerCase& c = GetParam();
  OpenScene({}, c.managers);
  Open();
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_EQ(TextBelowPanel("Table/Content/txt_music_text"), c.musicLabel);
  // Without a catalogue there are no translated items to compare, but choosing one by position
  // below still has to work.
  if (c.managers.textCatalogue) {
    EXPECT_THAT(ItemTexts(*Panel().BoardSizePicker()),
                ElementsAre("4x4 Board", "5x5 Board", "6x6 Board"));
  }

  PressItem(*Panel().BoardSizePicker(), 1);
  EXPECT_NO_THROW(Panel().SaveSettings());
  // The key depends on the settings store alone: a missing catalogue does not stop the 4x4 choice
  // from being written, and without a store the save leaves the preferences without it.
  EXPECT_EQ(App().Prefs().HasKey(SettingsKeys::kSelectedBoardSize), c.boardSizeStored);
  RunUntilClosed();
  EXPECT_FALSE(Panel().IsOpen());
}

// A label that no catalogue fills keeps the text unset. Only NoTextCatalogue expects a stored
// board size, since it is the one row that has a settings store.
INSTANTIATE_TEST_SUITE_P(
    Managers, SettingsPanelWithoutManagerTest,
    testing::Values(MissingManagerCase{"NoSettingsStore", {false, true}, "Music:", false},
                    MissingManagerCase{"NoTextCatalogue", {true, false}, "unset", true},
                    MissingManagerCase{"Neither", {false, false}, "unset", false}),
    [](const testing::TestParamInfo<MissingManagerCase>& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
