#pragma once
// The pop-up panel on which the player changes the settings, on two pages under two tabs: the
// game's (music and sound-effect toggles, the four option pickers: language, board size, AI
// time, AI level) and the display's (dark theme, colour-blind mode, reduced motion); then Save
// and Cancel. Every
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

class SettingsManager;

class SettingsPanelController : public PanelController {
 public:
  static constexpr const char* kMusicTogglePath = "Table/Content/tgl_music";
  static constexpr const char* kEffectsTogglePath = "Table/Content/tgl_sound_effects";
  static constexpr const char* kLanguagePickerPath = "Table/Content/combo_box_language/ComboBox";
  static constexpr const char* kBoardSizePickerPath = "Table/Content/combo_box_board_size/ComboBox";
  static constexpr const char* kAiTimePickerPath = "Table/Content/combo_box_ai_time/ComboBox";
  static constexpr const char* kAiLevelPickerPath = "Table/Content/combo_box_ai_level/ComboBox";
  static constexpr const char* kDarkThemeTogglePath = "Table/Display/tgl_dark_theme";
  static constexpr const char* kColorBlindTogglePath = "Table/Display/tgl_color_blind";
  static constexpr const char* kReducedMotionTogglePath = "Table/Display/tgl_reduced_motion";
  // The pages and their tabs, in page order.
  static constexpr const char* kPagePaths[2] = {"Table/Content", "Table/Display"};
  static constexpr const char* kTabPaths[2] = {"Table/Tabs/GameTab", "Table/Tabs/DisplayTab"};

  // Loads every control from the stored settings, rewrites every text in the language in
  // force, then shows the panel on the game's page. A draft left behind by Cancel is gone.
  void ShowPanel() override;
  // Shows page `page` (0 the game's, 1 the display's) and marks its tab; an open picker list
  // closes. The draft is kept across pages.
  void ShowPage(int page);
  int Page() const { return _page; }
  // Closes the pickers' lists too, so that none is open at the next opening.
  void HidePanel() override;
  // Closes a picker's open list; whether one was open (Escape then closes that alone).
  bool CloseOpenList();
  // The Save button: clicks when effects are stored on, writes every control to the
  // settings (the look is applied at once; the language first reaches the text catalogue,
  // which announces a change at once), saves the settings store (its three events and the
  // flush), then hides the panel. The reduced-motion setting is written only when the toggle
  // differs from what it reads, so that, unsaved, it keeps following the device.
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
  Platform::Toggle* DarkThemeToggle() const { return _tglDarkTheme.Get(); }
  Platform::Toggle* ColorBlindToggle() const { return _tglColorBlind.Get(); }
  Platform::Toggle* ReducedMotionToggle() const { return _tglReducedMotion.Get(); }

 private:
  // Finds the controls, loads them from the stored settings and, the first time only,
  // attaches the toggles' change listeners.
  void InitializeGui();
  // InitializeGui, then every label, button and item text in the language in force.
  void InitializeLanguageStrings();
  // The display page's toggles from the stored settings.
  void LoadDisplay(const SettingsManager& settings);

  Platform::Ref<Platform::Toggle> _tglMusic;
  Platform::Ref<Platform::Toggle> _tglEffects;
  Platform::Ref<LanguageComboBox> _cbLanguage;
  Platform::Ref<BoardSizeComboBox> _cbBoardSize;
  Platform::Ref<AiTimeComboBox> _cbAiTime;
  Platform::Ref<AiLevelComboBox> _cbAiLevel;
  Platform::Ref<Platform::Toggle> _tglDarkTheme;
  Platform::Ref<Platform::Toggle> _tglColorBlind;
  Platform::Ref<Platform::Toggle> _tglReducedMotion;
  int _page = 0;
  bool _toggleListenersAttached = false;
  bool _initialized = false;
};

}  // namespace Corvanta::Tessellon
