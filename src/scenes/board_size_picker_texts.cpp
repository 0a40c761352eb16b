/*
 * Writes the size picker's item texts through the translation manager, once at start and again on
 * each language change heard between OnCreate and OnDestroy.
 */
#include "scenes/board_size_picker_texts.h"

#include <vector>

#include "common/game_event.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/event_bus.h"
#include "platform/listener.h"
#include "platform/scene_object.h"
#include "settings_ui/board_size_combo_box.h"

namespace Corvanta::Tessellon::SceneData {

void BoardSizePickerTexts::OnCreate() {
  Platform::EventBus::Instance().AddListener(
      GameEvent::LANGUANGE_CHANGED,
      Platform::Listener::Of(this, &BoardSizePickerTexts::WriteTexts));
  _listening = true;
}

void BoardSizePickerTexts::OnDestroy() {
  // Removal happens only after OnCreate has subscribed, and a repeated call does nothing.
  if (!_listening) return;
  Platform::EventBus::Instance().RemoveListener(
      GameEvent::LANGUANGE_CHANGED,
      Platform::Listener::Of(this, &BoardSizePickerTexts::WriteTexts));
  _listening = false;
}

void BoardSizePickerTexts::OnStart() {
  WriteTexts();
}

void BoardSizePickerTexts::WriteTexts() {
  I18NManager* i18n = I18NManager::Instance();
  // Without a manager the texts and the selection stay as they are.
  if (i18n == nullptr) return;
  // Item i is formatted with kSizes[i], so paths and sizes must keep the same order and hold at
  // least three entries.
  for (int i = 0; i < 3; ++i)
    i18n->TranslateTextElement(ComboBox::kItemTextPaths[i], "SettingsBoardSizeItemFormat",
                               &Object(), std::vector<FormatArgument>{kSizes[i]});
  // The field shows the value in the language in force.
  if (auto* picker = Object().Find<BoardSizeComboBox>()) picker->SetSelected(picker->Selected());
}

}  // namespace Corvanta::Tessellon::SceneData
