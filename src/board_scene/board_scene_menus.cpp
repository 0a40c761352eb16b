// The scene's keys, its four panels, the restart and the scene change.
#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "platform/application.h"
#include "settings/settings_manager.h"
#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/game_over_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Handles the back and menu keys, shows one panel in place of another and leads each scene change
// through LoadLevel. HandleMenuButtonsEvents runs once per frame from OnFrame and picks its action
// from the panels open at that moment. The show methods hide whatever else is open first, and
// IsPanelShown tells the frame routine to hold play meanwhile. Opening or closing settings or the
// exit question also drops a drag in progress.
bool IsOnline() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr && settings->SelectedGameMode() == GameMode::Online;
}

void HideIfOpen(PanelController* panel) {
  if (IsOpen(panel)) panel->HidePanel();
}

}  // namespace

// True means a key was used up: OnFrame then ends the frame, so the same frame cannot also draw a
// line or start the computer's turn.
bool BoardSceneController::HandleMenuButtonsEvents() {
  const Platform::Input& input = App().GetInput();
  if (input.BackKeyWentDown()) {
    // The order decides what back means. An open restart question is cancelled first; with the
    // exit question open, a second press confirms it and leaves for the main menu.
    if (IsOpen(_restartPanel.Get()))
      _restartPanel->CancelButton();
    else if (IsOpen(_exitPanel.Get()))
      StartSequence(LoadLevel(Scenes::MainMenuScene));
    else if (IsOpen(_settingsPanel.Get()))
      ShowSettingsPanel(false);
    else if (!_isGameOver)
      ShowExitPanel(true);
    else
      StartSequence(LoadLevel(Scenes::MainMenuScene));
    return true;
  }
  if (input.MenuKeyWentDown()) {
    if (IsOpen(_settingsPanel.Get())) {
      ShowSettingsPanel(false);
    } else {
      HideAllPanels();
      ShowSettingsPanel(true);
    }
    return true;
  }
  return false;
}

bool BoardSceneController::IsPanelShown() const {
  return IsOpen(_exitPanel.Get()) || IsOpen(_settingsPanel.Get()) || IsOpen(_loadingPanel.Get()) ||
         IsOpen(_gameOverPanel.Get()) || IsOpen(_restartPanel.Get());
}

void BoardSceneController::HideAllPanels() {
  HideIfOpen(_exitPanel.Get());
  HideIfOpen(_settingsPanel.Get());
  HideIfOpen(_loadingPanel.Get());
  HideIfOpen(_gameOverPanel.Get());
  HideIfOpen(_restartPanel.Get());
}

void BoardSceneController::ShowSettingsPanel(bool show) {
  // Without this, a drag begun before the panel opened would still be live after it closes, and
  // the next release would try to finish it.
  _isDragging = false;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!_settingsPanel) return;
  if (show) {
    HideAllPanels();
    _settingsPanel->ShowPanel();
  } else {
    _settingsPanel->HidePanel();
  }
}

void BoardSceneController::ShowExitPanel(bool show) {
  _isDragging = false;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!show) {
    if (_exitPanel) _exitPanel->HidePanel();
    return;
  }
  // A finished game has nothing to lose, so the main menu loads without a question.
  if (_isGameOver) {
    StartSequence(LoadLevel(Scenes::MainMenuScene));
    return;
  }
  HideAllPanels();
  if (IsOnline()) return;
  if (_exitPanel) _exitPanel->ShowPanel();
}

void BoardSceneController::ReloadButtonEvent() {
  _isDragging = false;
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  // A true result ends the restart here; the scene reloads at once only on false.
  if (AskBeforeRestart()) return;
  StartSequence(LoadLevel(Scenes::BoardScene));
}

void BoardSceneController::BoardSizeChanged() {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr || !_board) return;
  // AskBeforeRestart stands last so that it is reached only for a real change offline: choosing 5
  // again on a board of 5 asks nothing.
  if (settings->SelectedBoardSize() != _boardSize && !IsOnline() && !AskBeforeRestart())
    StartSequence(LoadLevel(Scenes::BoardScene));
}

void BoardSceneController::AiTimeChanged() {
  // The next computer turn reads the new time itself; the engine keeps its own until the
  // next game.
}

Platform::Sequence BoardSceneController::LoadLevel(Scenes level) {
  HideAllPanels();
  co_await Platform::WaitSeconds(0.1f);
  if (_loadingPanel) _loadingPanel->ShowPanel();
  co_await Platform::WaitSeconds(0.3f);
  // The enum value is passed as the scene number, so the order of Scenes must match what LoadScene
  // expects.
  App().LoadScene(static_cast<int>(level));
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
