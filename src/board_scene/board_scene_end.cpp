// The score panel and the end of the game as the controller runs them: the last line and its
// boxes stay in view for a moment before the result is announced; the game-over panel can be
// moved aside to look at the final board and brought back.
#include "ads/admob_manager.h"
#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "board_scene/board_scene_settings.h"
#include "common/game_mode.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

void BoardSceneController::UpdateScoresPanel(bool hasDrawns) {
  _presenter.UpdateScoresPanel(hasDrawns);
}

void BoardSceneController::UpdatePlayerNames() {
  _presenter.UpdatePlayerNames();
}

void BoardSceneController::GameOver() {
  _play.SetGameOver(true);

  // One per finished game: a game undone at its end and finished again shows none again, and a
  // game of the records opened for its review none at all.
  if (_coach.IsPastGame()) _interstitialShown = true;
  AdmobManager* ads = _interstitialShown ? nullptr : AdmobManager::Instance();
  if (ads != nullptr) {
    auto interstitial = ads->Interstitial();
    if (interstitial && interstitial->IsLoaded()) {
      interstitial->Show();
      _interstitialShown = true;
    } else
      ads->LoadInterstitial();
  }

  _play.NeutralizeLastLine();
  _presenter.LightBothSides();
  _presenter.AnnounceResult();
  if (BoardSceneSettings::IsOnline()) {
    _online.ShowResult();
  } else if (const Model::GameRecord* record = _coach.Record()) {
    _records.Keep(App(), *record, BoardSceneSettings::Mode(), _play.AiPlayer(),
                  BoardSceneSettings::AiLevel());
  }
}

void BoardSceneController::TranslateEndOfGameControls() {
  _presenter.TranslateEndOfGameControls();
}

void BoardSceneController::ShowFinalBoard() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (_panels.IsGameOverOpen()) _panels.HideGameOver();
}

void BoardSceneController::ShowResult() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!_play.IsGameOver() || BoardSceneSettings::IsOnline() || !_references.gameOverPanel) return;
  if (IsPanelShown()) return;  // another panel is in front: the result waits behind it
  _panels.ShowGameOver();
}

void BoardSceneController::UpdateResultButton() {
  Platform::SceneObject* button = _references.resultButton.Get();
  if (button == nullptr) return;
  const bool show =
      _play.IsGameOver() && !BoardSceneSettings::IsOnline() && !IsPanelShown() && !IsReviewOpen();
  if (button->ActiveSelf() != show) button->SetActive(show);
}

}  // namespace Corvanta::Tessellon
