/*
 * Checks the combo boxes of the settings panel for board size, thinking time, level and language
 * in scenes built by the fixture. Values enter a picker in three ways: SetSelected with the value
 * itself, OnSelect with an item's value, and the stored settings when the scene is created. The
 * tests then compare the kept value, the field text and, for languages, the flag. The list tests
 * open the panel as well, and check what a press shows, hides and sounds, with the effects setting
 * on and off.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/language_code.h"
#include "platform/image.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings_ui_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

enum class Kind { Language, BoardSize, AiTime, AiLevel };

class OptionPickerTest : public SettingsUiFixture {
 protected:
  // Gives each picker as its ComboBox base, so one test body can serve all four kinds. The scene
  // must be open before this is called.
  ComboBox& Picker(Kind kind) {
    switch (kind) {
      case Kind::Language:
        return PanelObject()
            .Get(SettingsPanelController::kLanguagePickerPath)
            .Get<LanguageComboBox>();
      case Kind::BoardSize:
        return PanelObject()
            .Get(SettingsPanelController::kBoardSizePickerPath)
            .Get<BoardSizeComboBox>();
      case Kind::AiTime:
        return PanelObject().Get(SettingsPanelController::kAiTimePickerPath).Get<AiTimeComboBox>();
      case Kind::AiLevel:
        break;
    }
    // Reached for AiLevel through the break; keeping this return after the switch gives every path
    // a value.
    return PanelObject().Get(SettingsPanelController::kAiLevelPickerPath).Get<AiLevelComboBox>();
  }
  const Platform::PicturePtr& Flag(const ComboBox& picker) {
    return picker.Object()
        .Get(LanguageComboBox::kInputImagePath)
        .Get<Platform::Image>()
        .GetPicture();
  }
  // Every language other than French and Spanish gets the English flag, so the unsupported value 7
  // is expected to show that one.
  const Platform::PicturePtr& FlagOf(LanguageCode language) {
    return language == Language::French    ? _frenchFlag
           : language == Language::Spanish ? _spanishFlag
                                           : _englishFlag;
  }
};

// --- What the field shows for a value -------------------------------------------------

struct FieldCase {
  // Also becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* name;
  Kind kind;
  int32_t value;
  LanguageCode language;  // in force
  const char* text;
};
// GoogleTest finds this function by the argument's type and prints the name on a failure instead
// of the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionPickerFieldTest : public OptionPickerTest,
                              public testing::WithParamInterface<FieldCase> {};

TEST_P(OptionPickerFieldTest, ShowsTheValueInTheLanguageInForce) {
  const FieldCase& c = GetParam();
  OpenScene({.language = c.language});
  ComboBox& picker = Picker(c.kind);
  picker.SetSelected(c.value);
  // The picker keeps the value exactly as given, even one it has no text for: -3 seconds stays -3
  // while the field reads "~1 Second". Only the text falls back.
  EXPECT_EQ(picker.Selected(), c.value);
  EXPECT_EQ(FieldText(picker), c.text);
  if (c.kind == Kind::Language) {
    EXPECT_EQ(Flag(picker), FlagOf(c.value));
  }
}

// The cases pin the edges. Times of 0 and -3 read like 1, and the plural starts at 2. A board of 7
// still gets its text from the number. Levels 3 and 21 match none of the named levels and read
// "Easy". Language 7 reads "English" even when Spanish is in force, so the fallback does not
// follow the current language.
INSTANTIATE_TEST_SUITE_P(
    Values, OptionPickerFieldTest,
    testing::Values(
        FieldCase{"Board4", Kind::BoardSize, 4, Language::English, "4x4 Board"},
        FieldCase{"Board7OutsideTheOffer", Kind::BoardSize, 7, Language::English, "7x7 Board"},
        FieldCase{"Board6Spanish", Kind::BoardSize, 6, Language::Spanish, "Tablero 6x6"},
        FieldCase{"Time1", Kind::AiTime, 1, Language::English, "~1 Second"},
        FieldCase{"Time0", Kind::AiTime, 0, Language::English, "~1 Second"},
        FieldCase{"TimeNegative", Kind::AiTime, -3, Language::English, "~1 Second"},
        FieldCase{"Time2", Kind::AiTime, 2, Language::English, "~2 Seconds"},
        FieldCase{"Time10French", Kind::AiTime, 10, Language::French, "~10 Secondes"},
        FieldCase{"Level2", Kind::AiLevel, 2, Language::English, "Easy"},
        FieldCase{"Level3", Kind::AiLevel, 3, Language::English, "Easy"},
        FieldCase{"Level10", Kind::AiLevel, 10, Language::English, "Normal"},
        FieldCase{"Level20", Kind::AiLevel, 20, Language::English, "Hard"},
        FieldCase{"Level21", Kind::AiLevel, 21, Language::English, "Easy"},
        FieldCase{"Level20Spanish", Kind::AiLevel, 20, Language::Spanish, "Difícil"},
        FieldCase{"LanguageEnglish", Kind::Language, 10, Language::English, "English"},
        FieldCase{"LanguageSpanish", Kind::Language, 34, Language::English, "Español"},
        FieldCase{"LanguageFrenchInFrench", Kind::Language, 14, Language::French, "Français"},
        FieldCase{"Language7", Kind::Language, 7, Language::English, "English"},
        FieldCase{"Language7InSpanish", Kind::Language, 7, Language::Spanish, "English"}),
    [](const testing::TestParamInfo<FieldCase>& tc) { return tc.param.name; });

// --- The language items ------------------------------------------------------------------

struct LanguageItemCase {
  // An item value is a position in the list, 0 to 2, and not a language code; OnSelect has to
  // translate it.
  int32_t itemValue;
  LanguageCode selected;
};
void PrintTo(const LanguageItemCase& c, std::ostream* os) {
  *os << "item " << c.itemValue << " selects " << c.selected;
}

class LanguagePickerSelectTest : public OptionPickerTest,
                                 public testing::WithParamInterface<LanguageItemCase> {};

TEST_P(LanguagePickerSelectTest, TurnsTheItemValueIntoALanguage) {
  // Starting in French means that the cases expecting English or Spanish cannot pass just because
  // the picker kept its first value.
  OpenScene({.language = Language::French});
  ComboBox& picker = Picker(Kind::Language);
  picker.OnSelect(GetParam().itemValue);
  EXPECT_EQ(picker.Selected(), GetParam().selected);
  EXPECT_EQ(Flag(picker), FlagOf(GetParam().selected));
}

// Everything outside 0 to 2 selects English. The value 34 shows the difference from SetSelected:
// there it reads "Español", but as an item value it is merely out of range.
INSTANTIATE_TEST_SUITE_P(ItemValues, LanguagePickerSelectTest,
                         testing::Values(LanguageItemCase{0, Language::English},
                                         LanguageItemCase{1, Language::Spanish},
                                         LanguageItemCase{2, Language::French},
                                         LanguageItemCase{3, Language::English},
                                         LanguageItemCase{-1, Language::English},
                                         LanguageItemCase{34, Language::English}));

// --- Creation ----------------------------------------------------------------------------

TEST_F(OptionPickerTest, ShowTheStoredValuesFromTheirCreation) {
  // Nothing is selected and the panel is not opened here, so the values and the translated texts
  // must already be in place once the scene exists.
  OpenScene({.boardSize = 6, .aiTime = 10, .aiLevel = 10, .language = Language::Spanish});
  EXPECT_EQ(Picker(Kind::BoardSize).Selected(), 6);
  EXPECT_EQ(FieldText(Picker(Kind::BoardSize)), "Tablero 6x6");
  EXPECT_EQ(FieldText(Picker(Kind::AiTime)), "~10 Segundos");
  EXPECT_EQ(FieldText(Picker(Kind::AiLevel)), "Normal");
  EXPECT_EQ(Picker(Kind::Language).Selected(), Language::Spanish);
  EXPECT_EQ(FieldText(Picker(Kind::Language)), "Español");
  EXPECT_EQ(Flag(Picker(Kind::Language)), _spanishFlag);
}

TEST_F(OptionPickerTest, WithoutTheTextCatalogueKeepTheValueAndLeaveTheFieldText) {
  // The settings store is still there, so the stored 6 arrives. Without texts the choice of 4 is
  // kept, but the field goes on showing "unset".
  OpenScene({.boardSize = 6}, {.settingsStore = true, .textCatalogue = false});
  ComboBox& picker = Picker(Kind::BoardSize);
  EXPECT_EQ(picker.Selected(), 6);
  picker.OnSelect(4);
  EXPECT_EQ(picker.Selected(), 4);
  EXPECT_EQ(FieldText(picker), "unset");
  ComboBox& language = Picker(Kind::Language);
  language.OnSelect(2);
  EXPECT_EQ(language.Selected(), Language::French);
  EXPECT_EQ(Flag(language), _frenchFlag) << "the flag needs no text";
}

// --- The list --------------------------------------------------------------------------

class OptionPickerListTest : public OptionPickerTest, public testing::WithParamInterface<bool> {};

TEST_P(OptionPickerListTest, PressingTheFieldFlipsTheListAndHidesTheHideObjects) {
  const bool effects = GetParam();
  OpenScene({.effects = effects});
  Open();
  ComboBox& picker = Picker(Kind::AiTime);
  ComboBox& other = Picker(Kind::AiLevel);
  other.ShowPanel();
  ASSERT_TRUE(other.IsListOpen());
  Platform::SceneObject& otherList = other.Object().Get(ComboBox::kItemsPanelPath);
  Platform::SceneObject& label = PanelObject().Get("Table/Content/txt_ai_time_text");
  Platform::SceneObject& gone = PanelObject().CreateChild("Gone");
  // The destroyed object stands between two live ones on purpose: the label after it must still be
  // hidden, so the picker has to step over it and carry on.
  picker.HideObjects() = {&otherList, &gone, &label};
  gone.Destroy();
  App().RunFrame();
  // Opening the other list may have clicked already; forgetting the sounds here lets the counts
  // below start at the presses under test.
  ForgetSounds();

  picker.ShowPanel();
  EXPECT_TRUE(picker.IsListOpen());
  EXPECT_FALSE(otherList.ActiveSelf());
  EXPECT_FALSE(label.ActiveSelf());
  EXPECT_EQ(Clicks(), effects ? 1 : 0);

  // Shown again by hand, so that the second press, which closes the list, has something to hide.
  // The click count runs on from the first press, hence 2.
  label.SetActive(true);
  picker.ShowPanel();
  EXPECT_FALSE(picker.IsListOpen());
  EXPECT_FALSE(label.ActiveSelf()) << "hidden again at every press";
  EXPECT_EQ(Clicks(), effects ? 2 : 0);
}

TEST_P(OptionPickerListTest, ChoosingAnItemClosesTheListAndWritesNoSetting) {
  const bool effects = GetParam();
  OpenScene({.effects = effects});
  Open();
  ComboBox& picker = Picker(Kind::BoardSize);
  picker.ShowPanel();
  ForgetSounds();
  // Item 3 stands for the 6x6 board, so the index pressed and the value selected differ.
  PressItem(picker, 3);

  EXPECT_EQ(picker.Selected(), 6);
  EXPECT_EQ(FieldText(picker), "6x6 Board");
  EXPECT_FALSE(picker.IsListOpen());
  EXPECT_EQ(Clicks(), effects ? 1 : 0);
  // The choice lives in the picker alone: the settings manager still reports 5 and no preference
  // key has been written.
  EXPECT_EQ(SettingsManager::Instance()->SelectedBoardSize(), 5);
  EXPECT_FALSE(App().Prefs().HasKey(SettingsKeys::kSelectedBoardSize));
}

// Runs each list test with effects off and on; the names replace the plain 0 and 1 that GoogleTest
// would append.
INSTANTIATE_TEST_SUITE_P(Effects, OptionPickerListTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& tc) {
                           return tc.param ? "EffectsOn" : "EffectsOff";
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
