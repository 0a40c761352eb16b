/*
 * Translates the rules panel's title, content and key texts by their paths under the panel's own
 * object, once at start and again before each show. Without an i18n manager the texts stay as they
 * are and the panel still opens.
 */
#include "ui/how_to_play_panel_controller.h"

#include "i18n/i18n_manager.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

void HowToPlayPanelController::OnStart() {
  if (auto* title = Object().Find("Table/Content/HowToPlayTitle"))
    _howToPlayTitle = title->Find<Platform::InterfaceText>();
  if (auto* content = Object().Find("Table/Content/HowToPlayContent"))
    _howToPlayContent = content->Find<Platform::InterfaceText>();
  InitializeLanguageStrings();
}

void HowToPlayPanelController::ShowPanel() {
  // The texts are set before the base class activates the panel and starts the show tween.
  InitializeLanguageStrings();
  PanelController::ShowPanel();
}

void HowToPlayPanelController::InitializeLanguageStrings() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  i18n->TranslateTextElement("Table/Content/HowToPlayTitle", "HowToPlayTitle", &Object());
  i18n->TranslateTextElement("Table/Content/HowToPlayContent", "HowToPlayContent", &Object());
  i18n->TranslateTextElement("Table/Content/HowToPlayKeys", "HowToPlayKeysText", &Object());
}

}  // namespace Corvanta::Tessellon
