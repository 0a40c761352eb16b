/*
 * Asks the player to confirm leaving, then quits or changes scene. Each opening rewrites the
 * question and both button texts before the base panel shows. Yes quits at once when no back scene
 * is set, and otherwise starts LoadLevel, which spreads the change over several frames.
 */
#include "ui/exit_panel_controller.h"

#include "audio/sound_effect.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "ui/loading_panel_controller.h"

namespace Corvanta::Tessellon {

void ExitPanelController::ShowPanel() {
  InitializeLanguageStrings();
  PanelController::ShowPanel();
}

void ExitPanelController::ShowPanel(ExitAction exitAction) {
  _exitAction = std::move(exitAction);
  // A virtual call, so a derived panel's own ShowPanel runs here too.
  ShowPanel();
}

void ExitPanelController::AcceptExit() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (_backScene == Scenes::Unknown) {
    App().Quit();
    return;
  }
  StartSequence(LoadLevel(_backScene));
}

void ExitPanelController::CancelButton() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  HidePanel();
}

void ExitPanelController::InitializeLanguageStrings() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  i18n->TranslateTextElement("Table/Content/Text", _questionKey, &Object());
  i18n->TranslateTextElement("Table/Footer/btn_yes/Text", "YesButton", &Object());
  i18n->TranslateTextElement("Table/Footer/btn_no/Text", "NoButton", &Object());
}

Platform::Sequence ExitPanelController::LoadLevel(Scenes level) {
  // Turns off the Table child alone: the question and its buttons go, while the panel's own object
  // stays active.
  if (Platform::SceneObject* table = Object().Child("Table")) table->SetActive(false);
  if (_loadingPanel)
    if (auto* loading = _loadingPanel->Find<LoadingPanelController>()) loading->ShowPanel();
  co_await Platform::WaitSeconds(0.3f);
  // Runs after the 0.3 second wait and a frame before the load is requested, so the action still
  // finds the old scene.
  if (_exitAction) _exitAction();
  co_await Platform::WaitFrame();
  App().LoadScene(static_cast<int>(level));
  co_await Platform::WaitFrame();
}

}  // namespace Corvanta::Tessellon
