/*
 * Puts the restart question over the exit panel's and runs a stored action when the answer is no.
 */
#include "ui/restart_panel_controller.h"

#include <utility>

#include "i18n/i18n_manager.h"

namespace Corvanta::Tessellon {

void RestartPanelController::ShowPanel() {
  ExitPanelController::ShowPanel();
  if (I18NManager* i18n = I18NManager::Instance())
    i18n->TranslateTextElement("Table/Content/Text", "RestartGameText", &Object());
}

void RestartPanelController::AskRestart(std::function<void()> declined) {
  _declined = std::move(declined);
  ShowPanel();
}

void RestartPanelController::CancelButton() {
  // Emptied before it is called, so a second no finds nothing to run.
  if (auto declined = std::exchange(_declined, nullptr)) declined();
  ExitPanelController::CancelButton();
}

}  // namespace Corvanta::Tessellon
