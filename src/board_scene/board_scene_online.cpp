// The online match events. Their listeners may run on any thread: they only hand actions to
// the main thread through the controller's queue.
#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

void BoardSceneController::OnMatchUpdated() {
  App().Log().Log("OnMatchUpdated");
  _executeOnMainThread.Enqueue([this] { _online.Sync(); });
}

void BoardSceneController::OnGameOver() {
  _executeOnMainThread.Enqueue([this] {
    // A full board ends after its last line has been in view (the per-frame routine); an end
    // by resignation, time or disconnection at once.
    if (!_play.BoardFull()) GameOver();
  });
}

void BoardSceneController::ResignButton() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  _online.Resign();
}

}  // namespace Corvanta::Tessellon
