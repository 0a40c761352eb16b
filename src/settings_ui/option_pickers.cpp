// How each kind of option picker shows a value and where it reads its stored value.
#include <span>
#include <string>
#include <string_view>

#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "settings/settings_manager.h"
#include "settings_ui/ai_level_combo_box.h"
#include "settings_ui/ai_time_combo_box.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/language_combo_box.h"
#include "settings_ui/who_starts_combo_box.h"

namespace Corvanta::Tessellon {

namespace {

// Fills the key's text with the value as its only argument, so board size 5 gives "5x5 Board". The
// span points at the local argument, which lives until the formatted text is returned.
std::string Formatted(const I18NManager& i18n, std::string_view key, int32_t value) {
  const FormatArgument argument(value);
  return FormatText(i18n.GetText(key), std::span(&argument, 1));
}

}  // namespace

// --- Board size ------------------------------------------------------------------------

std::string BoardSizeComboBox::ValueText(int32_t value, const I18NManager& i18n) const {
  return Formatted(i18n, "SettingsBoardSizeItemFormat", value);
}

// Without a store the result is none, and creation then skips SetSelected: the choice stays 0 and
// the field keeps the text it had.
std::optional<int32_t> BoardSizeComboBox::StoredValue() const {
  if (SettingsManager* settings = SettingsManager::Instance()) return settings->SelectedBoardSize();
  return std::nullopt;
}

// --- AI time ---------------------------------------------------------------------------

std::string AiTimeComboBox::ValueText(int32_t value, const I18NManager& i18n) const {
  // This text has its own key and takes no number. The test is a bound, so 0 and negative values
  // land here too, while 2 already takes the formatted text.
  if (value < 2) return i18n.GetText("SettingsAiTimeItem1");
  return Formatted(i18n, "SettingsAiTimeItemFormat", value);
}

std::optional<int32_t> AiTimeComboBox::StoredValue() const {
  if (SettingsManager* settings = SettingsManager::Instance()) return settings->SelectedAiTime();
  return std::nullopt;
}

// --- AI level --------------------------------------------------------------------------

std::string_view AiLevelComboBox::GetLevelText(int32_t level) {
  // Matched exactly, not by range: 15 shows as Easy, just as 2 does. The settings panel writes the
  // same three keys on the items, so the field and the list read alike.
  switch (level) {
    case 10:
      return "SettingsAiLevelItemNormal";
    case 20:
      return "SettingsAiLevelItemHard";
    default:
      return "SettingsAiLevelItemEasy";
  }
}

std::string AiLevelComboBox::ValueText(int32_t value, const I18NManager& i18n) const {
  return i18n.GetText(GetLevelText(value));
}

// Has the same cases as GetLevelText; a level added to one needs adding to the other, or the name
// and the description disagree.
std::string_view AiLevelComboBox::GetLevelDescription(int32_t level) {
  switch (level) {
    case 10:
      return "SettingsAiLevelNormalDescription";
    case 20:
      return "SettingsAiLevelHardDescription";
    default:
      return "SettingsAiLevelEasyDescription";
  }
}

// Runs on each SetSelected, so when the settings panel reloads its pickers the description is
// written again in the language then in force. A description given after creation stays as it is
// until the next such write.
void AiLevelComboBox::OnSelectedWritten(int32_t value) {
  const I18NManager* i18n = I18NManager::Instance();
  if (i18n != nullptr && _description)
    _description->SetText(i18n->GetText(GetLevelDescription(value)));
}

std::optional<int32_t> AiLevelComboBox::StoredValue() const {
  if (SettingsManager* settings = SettingsManager::Instance()) return settings->SelectedAiLevel();
  return std::nullopt;
}

// --- Who starts ------------------------------------------------------------------------

std::string WhoStartsComboBox::ValueText(int32_t value, const I18NManager& i18n) const {
  // TakeTurns leaves the switch for the last return, which also serves a number that names no
  // enumerator.
  switch (static_cast<WhoStarts>(value)) {
    case WhoStarts::Player:
      return i18n.GetText("SettingsWhoStartsPlayer");
    case WhoStarts::Computer:
      return i18n.GetText("SettingsWhoStartsComputer");
    case WhoStarts::TakeTurns:
      break;
  }
  return i18n.GetText("SettingsWhoStartsTakeTurns");
}

std::optional<int32_t> WhoStartsComboBox::StoredValue() const {
  if (SettingsManager* settings = SettingsManager::Instance())
    return static_cast<int32_t>(settings->SelectedWhoStarts());
  return std::nullopt;
}

// --- Language --------------------------------------------------------------------------

void LanguageComboBox::FindParts() {
  // Found before the first SetSelected, since OnSelectedWritten skips a missing image and the
  // stored language's flag would not be shown. Loading all three flags here leaves a later change
  // of choice only a picture to swap.
  _inputFieldImage = &Object().Get(kInputImagePath).Get<Platform::Image>();
  Platform::Resources& resources = App().Resources();
  _englishSprite = resources.LoadPicture(kEnglishSpritePath);
  _spanishSprite = resources.LoadPicture(kSpanishSpritePath);
  _frenchSprite = resources.LoadPicture(kFrenchSpritePath);
}

std::string_view LanguageComboBox::GetLanguageString(LanguageCode language) {
  switch (language) {
    case Language::French:
      return "SettingsLanguageFrench";
    case Language::Spanish:
      return "SettingsLanguageSpanish";
    default:
      return "SettingsLanguageEnglish";
  }
}

// Falls back to English as GetLanguageString does, so the name and the flag agree for an unlisted
// language. The reference is to a member and lasts no longer than the picker.
const Platform::PicturePtr& LanguageComboBox::GetLanguageSprite(LanguageCode language) const {
  switch (language) {
    case Language::French:
      return _frenchSprite;
    case Language::Spanish:
      return _spanishSprite;
    default:
      return _englishSprite;
  }
}

std::string LanguageComboBox::ValueText(int32_t value, const I18NManager& i18n) const {
  return i18n.GetText(GetLanguageString(value));
}

// Turns an item's position into a language code, for OnSelect and for IsCurrentItem: item 2 gives
// 14, so it counts as current while 14 is selected. The order must match the item names the
// settings panel writes. A code must not be passed in, as 14 would come out as English.
int32_t LanguageComboBox::ItemValue(int32_t lang) const {
  switch (lang) {
    case 1:
      return Language::Spanish;
    case 2:
      return Language::French;
    default:
      return Language::English;
  }
}

std::optional<int32_t> LanguageComboBox::StoredValue() const {
  // The language in force comes from the text catalogue, not from the settings store.
  if (I18NManager* i18n = I18NManager::Instance()) return i18n->CurrentLanguage();
  return std::nullopt;
}

// Takes a language code, not an item's value. The flag needs no text, so it changes even without a
// catalogue.
void LanguageComboBox::OnSelectedWritten(int32_t value) {
  if (_inputFieldImage) _inputFieldImage->SetPicture(GetLanguageSprite(value));
}

}  // namespace Corvanta::Tessellon
