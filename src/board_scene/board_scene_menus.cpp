// The scene's keys, its panels, the restart and the scene change.
#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "board_scene/board_scene_settings.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

bool BoardSceneController::HandleMenuButtonsEvents() {
  const Platform::Input& input = App().GetInput();
  if (input.BackKeyWentDown()) {
    if (_panels.IsRestartOpen()) {
      _panels.CancelRestart();
    } else if (_panels.IsExitOpen()) {
      StartSequence(LoadLevel(Scenes::MainMenuScene));
    } else if (_panels.IsSettingsOpen()) {
      // An open picker list closes first, alone.
      if (!_panels.CloseSettingsList()) ShowSettingsPanel(false);
    } else if (!_play.IsGameOver()) {
      ShowExitPanel(true);
    } else {
      StartSequence(LoadLevel(Scenes::MainMenuScene));
    }
    return true;
  }
  if (input.MenuKeyWentDown()) {
    if (_panels.IsSettingsOpen()) {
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
  return _panels.IsPanelShown();
}

void BoardSceneController::HideAllPanels() {
  _panels.HideAllPanels();
}

void BoardSceneController::ShowSettingsPanel(bool show) {
  _input.CancelDrag();
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!_references.settingsPanel) return;
  if (show) {
    HideAllPanels();
    _panels.ShowSettings();
  } else {
    _panels.HideSettings();
  }
}

void BoardSceneController::ShowExitPanel(bool show) {
  _input.CancelDrag();
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!show) {
    _panels.HideExit();
    return;
  }
  if (_play.IsGameOver()) {
    StartSequence(LoadLevel(Scenes::MainMenuScene));
    return;
  }
  HideAllPanels();
  if (BoardSceneSettings::IsOnline()) return;
  // Yes goes back to the main menu, where a game with a line drawn can be continued.
  _panels.ShowExit(IsGameInProgress());
}

void BoardSceneController::ReloadButtonEvent() {
  _input.CancelDrag();
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (AskBeforeRestart()) return;
  StartSequence(LoadLevel(Scenes::BoardScene));
}

bool BoardSceneController::AskBeforeRestart(std::function<void()> declined) {
  // A game in progress, or the review of a finished one, is not thrown away unasked.
  if ((!IsGameInProgress() && !IsReviewOpen()) || !_references.restartPanel) return false;
  HideAllPanels();
  _panels.ShowRestartQuestion(std::move(declined));
  return true;
}

void BoardSceneController::BoardSizeChanged() {
  if (!BoardSceneSettings::Available() || _play.Board() == nullptr) return;
  // No to the question leaves the settings as they were: the game goes on at its size, and
  // that size is the one stored.
  const int32_t size = _play.BoardSize();
  if (BoardSceneSettings::BoardSize() != size && !BoardSceneSettings::IsOnline() &&
      !AskBeforeRestart([size] { BoardSceneSettings::KeepBoardSize(size); }))
    StartSequence(LoadLevel(Scenes::BoardScene));
}

void BoardSceneController::AiTimeChanged() {
  // The next computer turn reads the new time itself; the engine keeps its own until the
  // next game.
}

Platform::Sequence BoardSceneController::LoadLevel(Scenes level) {
  HideAllPanels();
  co_await Platform::WaitSeconds(0.1f);
  _panels.ShowLoading();
  co_await Platform::WaitSeconds(0.3f);
  App().LoadScene(static_cast<int>(level));
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
