#pragma once
// The pop-up panel on which the player changes the settings: music and sound-effect toggles,
// the four option pickers (language, board size, AI time, AI level), Save and Cancel. Every
// scene that offers the settings holds its own copy and opens and closes it through
// PanelController. The panel always opens on the stored settings; the controls hold a draft
// that Save writes all at once and announces, and that Cancel (or the next opening) discards.
//
// The controls are found below the panel at the paths below (a missing one is reported by
// the lookup, naming the path). Without a settings store the controls are left as they are
// and nothing is saved; without a text catalogue no text is written. Main thread only.
#include "platform/ref.h"
#include "platform/toggle.h"
#include "settings_ui/ai_level_combo_box.h"
#include "settings_ui/ai_time_combo_box.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/language_combo_box.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class SettingsPanelController : public PanelController {
 public:
  static constexpr const char* kMusicTogglePath = "Table/Content/tgl_music";
  static constexpr const char* kEffectsTogglePath = "Table/Content/tgl_sound_effects";
  static constexpr const char* kLanguagePickerPath = "Table/Content/combo_box_language/ComboBox";
  static constexpr const char* kBoardSizePickerPath = "Table/Content/combo_box_board_size/ComboBox";
  static constexpr const char* kAiTimePickerPath = "Table/Content/combo_box_ai_time/ComboBox";
  static constexpr const char* kAiLevelPickerPath = "Table/Content/combo_box_ai_level/ComboBox";

  // Loads every control from the stored settings, rewrites every text in the language in
  // force, then shows the panel. A draft left behind by Cancel is gone.
  void ShowPanel() override;
  // Closes the pickers' lists too, so that none is open at the next opening.
  void HidePanel() override;
  // Closes a picker's open list; whether one was open (Escape then closes that alone).
  bool CloseOpenList();
  // The Save button: clicks when effects are stored on, writes every control to the
  // settings (the language first reaches the text catalogue, which announces a change at
  // once), saves the settings store (its three events and the flush), then hides the panel.
  void SaveSettings();
  // The Cancel button: clicks when effects are on, then hides the panel; nothing is written.
  void CancelButton();
  // Either toggle changed: clicks when effects are stored on (the stored value decides, not
  // the toggle's new state).
  void ToggleValueChangedEffect();

  // The first start loads the controls and writes the texts, unless an opening did already.
  void OnStart() override;

  // The controls, once found (null before).
  Platform::Toggle* MusicToggle() const { return _tglMusic.Get(); }
  Platform::Toggle* EffectsToggle() const { return _tglEffects.Get(); }
  LanguageComboBox* LanguagePicker() const { return _cbLanguage.Get(); }
  BoardSizeComboBox* BoardSizePicker() const { return _cbBoardSize.Get(); }
  AiTimeComboBox* AiTimePicker() const { return _cbAiTime.Get(); }
  AiLevelComboBox* AiLevelPicker() const { return _cbAiLevel.Get(); }

 private:
  // Finds the controls, loads them from the stored settings and, the first time only,
  // attaches the toggles' change listeners.
  void InitializeGui();
  // InitializeGui, then every label, button and item text in the language in force.
  void InitializeLanguageStrings();

  Platform::Ref<Platform::Toggle> _tglMusic;
  Platform::Ref<Platform::Toggle> _tglEffects;
  Platform::Ref<LanguageComboBox> _cbLanguage;
  Platform::Ref<BoardSizeComboBox> _cbBoardSize;
  Platform::Ref<AiTimeComboBox> _cbAiTime;
  Platform::Ref<AiLevelComboBox> _cbAiLevel;
  bool _toggleListenersAttached = false;
  bool _initialized = false;
};

}  // namespace Corvanta::Tessellon
