#include "settings_ui/settings_panel_controller.h"

#include <exception>
#include <vector>

#include "audio/sound_effect.h"
#include "i18n/i18n_manager.h"
#include "looks/looks.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/scene_object.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon {

namespace {

template <class T>
T* ControlAt(Platform::SceneObject& panel, const char* path) {
  return &panel.Get(path).Get<T>();
}

// Label and button texts below the panel, with their text keys.
struct LabelText {
  const char* path;
  const char* key;
};
constexpr LabelText kLabelTexts[] = {
    {"Table/Content/txt_language_text", "SettingsLanguage"},
    {"Table/Content/txt_music_text", "SettingsMusic"},
    {"Table/Content/txt_sound_text", "SettingsSoundEffects"},
    {"Table/Content/txt_ai_level_text", "SettingsAiLevel"},
    {"Table/Content/txt_ai_time_text", "SettingsAiTime"},
    {"Table/Content/txt_board_size_text", "SettingsBoardSize"},
    {"Table/Display/txt_dark_theme_text", "SettingsDarkTheme"},
    {"Table/Display/txt_color_blind_text", "SettingsColorBlind"},
    {"Table/Display/txt_reduced_motion_text", "SettingsReducedMotion"},
    {"Table/Tabs/GameTab/Text", "SettingsGameTab"},
    {"Table/Tabs/DisplayTab/Text", "SettingsDisplayTab"},
    {"Table/Footer/btn_save/Text", "SaveButton"},
    {"Table/Footer/btn_cancel/Text", "CancelButton"},
};

// The item texts of a picker whose items each have their own key.
void WriteItemTexts(I18NManager& i18n, ComboBox* picker, const char* const (&keys)[3]) {
  if (picker == nullptr) return;
  for (int i = 0; i < 3; ++i)
    i18n.TranslateTextElement(ComboBox::kItemTextPaths[i], keys[i], &picker->Object());
}

// One formatted item text of a picker (raises when the item's text is missing).
void WriteFormattedItem(I18NManager& i18n, ComboBox& picker, int item, const char* key,
                        int32_t value) {
  i18n.TranslateTextElement(ComboBox::kItemTextPaths[item], key, &picker.Object(),
                            std::vector<FormatArgument>{value});
}

// Loading a stored value into a toggle is not a change by the player: it does not click.
void Load(Platform::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}
void Load(ComboBox* picker, int32_t value) {
  if (picker) picker->SetSelected(value);
}

}  // namespace

void SettingsPanelController::OnStart() {
  if (_initialized) return;
  InitializeGui();
  InitializeLanguageStrings();
}

void SettingsPanelController::InitializeGui() {
  Platform::SceneObject& panel = Object();
  _tglMusic = ControlAt<Platform::Toggle>(panel, kMusicTogglePath);
  _tglEffects = ControlAt<Platform::Toggle>(panel, kEffectsTogglePath);
  _cbLanguage = ControlAt<LanguageComboBox>(panel, kLanguagePickerPath);
  _cbBoardSize = ControlAt<BoardSizeComboBox>(panel, kBoardSizePickerPath);
  _cbAiTime = ControlAt<AiTimeComboBox>(panel, kAiTimePickerPath);
  _cbAiLevel = ControlAt<AiLevelComboBox>(panel, kAiLevelPickerPath);
  _tglDarkTheme = ControlAt<Platform::Toggle>(panel, kDarkThemeTogglePath);
  _tglColorBlind = ControlAt<Platform::Toggle>(panel, kColorBlindTogglePath);
  _tglReducedMotion = ControlAt<Platform::Toggle>(panel, kReducedMotionTogglePath);

  if (SettingsManager* settings = SettingsManager::Instance()) {
    LoadDisplay(*settings);
    Load(_cbBoardSize.Get(), settings->SelectedBoardSize());
    Load(_cbAiTime.Get(), settings->SelectedAiTime());
    Load(_cbAiLevel.Get(), settings->SelectedAiLevel());
    Load(_tglMusic.Get(), settings->MusicEnabled());
    Load(_tglEffects.Get(), settings->SoundEffectsEnabled());
  }

  // Attached once for the panel's life, so that each change of a toggle clicks once however
  // often the panel has been opened.
  if (!_toggleListenersAttached) {
    const Platform::Ref<SettingsPanelController> self(this);
    auto changed = [self](bool) {
      if (self) self->ToggleValueChangedEffect();
    };
    for (Platform::Toggle* toggle : {_tglMusic.Get(), _tglEffects.Get(), _tglDarkTheme.Get(),
                                     _tglColorBlind.Get(), _tglReducedMotion.Get()})
      toggle->AddValueChangedListener(changed);
    _toggleListenersAttached = true;
  }

  if (I18NManager* i18n = I18NManager::Instance()) Load(_cbLanguage.Get(), i18n->CurrentLanguage());
}

void SettingsPanelController::InitializeLanguageStrings() {
  InitializeGui();
  _initialized = true;
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;

  for (const LabelText& label : kLabelTexts)
    i18n->TranslateTextElement(label.path, label.key, &Object());

  Load(_cbLanguage.Get(), i18n->CurrentLanguage());
  WriteItemTexts(*i18n, _cbLanguage.Get(),
                 {"SettingsLanguageEnglish", "SettingsLanguageSpanish", "SettingsLanguageFrench"});

  // The catalogue can exist without the settings store (a scene opened on its own): the item
  // texts are still written, the pickers keep their choice.
  SettingsManager* settings = SettingsManager::Instance();
  if (_cbBoardSize) {
    if (settings) Load(_cbBoardSize.Get(), settings->SelectedBoardSize());
    const int32_t sizes[3] = {4, 5, 6};
    for (int i = 0; i < 3; ++i)
      WriteFormattedItem(*i18n, *_cbBoardSize, i, "SettingsBoardSizeItemFormat", sizes[i]);
  }
  if (_cbAiTime) {
    if (settings) Load(_cbAiTime.Get(), settings->SelectedAiTime());
    i18n->TranslateTextElement(ComboBox::kItemTextPaths[0], "SettingsAiTimeItem1",
                               &_cbAiTime->Object());
    WriteFormattedItem(*i18n, *_cbAiTime, 1, "SettingsAiTimeItemFormat", 5);
    WriteFormattedItem(*i18n, *_cbAiTime, 2, "SettingsAiTimeItemFormat", 10);
  }
  if (_cbAiLevel) {
    if (settings) Load(_cbAiLevel.Get(), settings->SelectedAiLevel());
    WriteItemTexts(
        *i18n, _cbAiLevel.Get(),
        {"SettingsAiLevelItemEasy", "SettingsAiLevelItemNormal", "SettingsAiLevelItemHard"});
  }
}

void SettingsPanelController::ShowPanel() {
  // A quick reload first; a failure here must not keep the panel from opening (the full
  // reload below runs anyway).
  try {
    if (SettingsManager* settings = SettingsManager::Instance()) {
      Load(_tglMusic.Get(), settings->MusicEnabled());
      Load(_tglEffects.Get(), settings->SoundEffectsEnabled());
      if (I18NManager* i18n = I18NManager::Instance())
        Load(_cbLanguage.Get(), i18n->CurrentLanguage());
      Load(_cbAiTime.Get(), settings->SelectedAiTime());
      Load(_cbAiLevel.Get(), settings->SelectedAiLevel());
      LoadDisplay(*settings);
    }
  } catch (const std::exception&) {
  }
  InitializeLanguageStrings();
  CloseOpenList();
  ShowPage(0);
  PanelController::ShowPanel();
}

bool SettingsPanelController::CloseOpenList() {
  bool closed = false;
  for (ComboBox* picker :
       {static_cast<ComboBox*>(_cbLanguage.Get()), static_cast<ComboBox*>(_cbBoardSize.Get()),
        static_cast<ComboBox*>(_cbAiTime.Get()), static_cast<ComboBox*>(_cbAiLevel.Get())})
    if (picker && picker->CloseList()) closed = true;
  return closed;
}

void SettingsPanelController::HidePanel() {
  CloseOpenList();
  PanelController::HidePanel();
}

void SettingsPanelController::SaveSettings() {
  // The click follows the effects setting stored before this save.
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  SettingsManager* settings = SettingsManager::Instance();
  if (settings) {
    if (_tglMusic) settings->SetMusicEnabled(_tglMusic->IsOn());
    if (_tglEffects) settings->SetSoundEffectsEnabled(_tglEffects->IsOn());
    if (_cbBoardSize) settings->SetSelectedBoardSize(_cbBoardSize->Selected());
    if (_cbAiTime) settings->SetSelectedAiTime(_cbAiTime->Selected());
    if (_cbAiLevel) settings->SetSelectedAiLevel(_cbAiLevel->Selected());
    if (_tglDarkTheme && _tglColorBlind)
      settings->SetLook({_tglDarkTheme->IsOn() ? Looks::Theme::Dark : Looks::Theme::Light,
                         _tglColorBlind->IsOn() ? Looks::PlayerColors::ColorBlindSafe
                                                : Looks::PlayerColors::Standard});
    if (_tglReducedMotion && _tglReducedMotion->IsOn() != settings->ReducedMotion())
      settings->SetReducedMotion(_tglReducedMotion->IsOn());
  }
  // Announced at once when it changes, so listeners rewrite their texts before they hear of
  // the other settings; the flush of Save below stores it too.
  if (I18NManager* i18n = I18NManager::Instance(); i18n != nullptr && _cbLanguage)
    i18n->SetCurrentLanguage(_cbLanguage->Selected());
  if (settings) settings->Save();
  HidePanel();
}

void SettingsPanelController::LoadDisplay(const SettingsManager& settings) {
  const Looks::Look look = settings.Look();
  Load(_tglDarkTheme.Get(), look.theme == Looks::Theme::Dark);
  Load(_tglColorBlind.Get(), look.players == Looks::PlayerColors::ColorBlindSafe);
  Load(_tglReducedMotion.Get(), settings.ReducedMotion());
}

void SettingsPanelController::ShowPage(int page) {
  _page = page == 1 ? 1 : 0;
  Platform::SceneObject& panel = Object();
  CloseOpenList();
  for (int i = 0; i < 2; ++i) {
    if (Platform::SceneObject* pageObject = panel.Find(kPagePaths[i]))
      pageObject->SetActive(i == _page);
    // The tab of the page shown in the main buttons' face, the other in the secondary one.
    if (Platform::SceneObject* tab = panel.Find(kTabPaths[i])) {
      const bool shown = i == _page;
      if (auto* face = tab->Find<Platform::Image>())
        face->SetColor(Looks::SwatchOf(shown ? Looks::Role::Button : Looks::Role::Secondary));
      if (Platform::SceneObject* caption = tab->Find("Text"))
        caption->Get<Platform::InterfaceText>().SetColor(
            Looks::SwatchOf(shown ? Looks::Role::OnColor : Looks::Role::SecondaryInk));
    }
  }
}

void SettingsPanelController::CancelButton() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  HidePanel();
}

void SettingsPanelController::ToggleValueChangedEffect() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
}

}  // namespace Corvanta::Tessellon
