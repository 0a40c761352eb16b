// The online match events. Their listeners may run on any thread: they only hand actions to
// the main thread through the controller's queue.
#include "board_scene/board_scene_controller.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

void BoardSceneController::OnMatchUpdated() {
  App().Log().Log("OnMatchUpdated");
  _executeOnMainThread.Enqueue([] {});
}

void BoardSceneController::OnGameOver() {
  _executeOnMainThread.Enqueue([this] { GameOver(); });
}

}  // namespace Corvanta::Tessellon
