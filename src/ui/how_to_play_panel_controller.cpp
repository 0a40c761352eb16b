/*
 * Writes the rules panel's title, body, key help and picture captions in the language in force.
 * This happens at the start and again before each showing, so a language changed in between is
 * picked up at the next opening. Without a catalogue the texts stay as they are.
 */
#include "ui/how_to_play_panel_controller.h"

#include <iterator>
#include <string>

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
  InitializeLanguageStrings();
  PanelController::ShowPanel();
}

void HowToPlayPanelController::InitializeLanguageStrings() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  i18n->TranslateTextElement("Table/Content/HowToPlayTitle", "HowToPlayTitle", &Object());
  i18n->TranslateTextElement("Table/Content/HowToPlayContent", "HowToPlayContent", &Object());
  i18n->TranslateTextElement("Table/Content/HowToPlayKeys", "HowToPlayKeysText", &Object());
  // The captions of the pictures, where the panel has them.
  static constexpr const char* kPictureKeys[] = {"HowToPlayPictureTake", "HowToPlayPictureAgain",
                                                 "HowToPlayPictureChain",
                                                 "HowToPlayPictureDoubleCross"};
  // The position in kPictureKeys is the number in the object's name, so the order of the keys must
  // follow the pictures: index 2 pairs Picture2 with HowToPlayPictureChain. A caption that is not
  // found is skipped.
  for (size_t i = 0; i < std::size(kPictureKeys); ++i) {
    const std::string path = "Table/Content/Pictures/Picture" + std::to_string(i) + "/Caption";
    if (Object().Find(path) != nullptr)
      i18n->TranslateTextElement(path, kPictureKeys[i], &Object());
  }
}

}  // namespace Corvanta::Tessellon
