/*
 * Lets the exit panel refresh its texts and open first, then writes the restart question over the
 * exit question.
 */
#include "ui/restart_panel_controller.h"

#include "i18n/i18n_manager.h"

namespace Corvanta::Tessellon {

void RestartPanelController::ShowPanel() {
  ExitPanelController::ShowPanel();
  if (I18NManager* i18n = I18NManager::Instance())
    i18n->TranslateTextElement("Table/Content/Text", "RestartGameText", &Object());
}

}  // namespace Corvanta::Tessellon
