/*
 * A choice loaded at creation and one pressed in the list both go through SetSelected, which
 * stores the value, rewrites the field and then calls the kind's hook.
 */
#include "settings_ui/combo_box.h"

#include "audio/sound_effect.h"
#include "i18n/i18n_manager.h"

namespace Corvanta::Tessellon {

void ComboBox::OnCreate() {
  _itemsPanel = &Object().Get(kItemsPanelPath);
  _inputFieldText = &Object().Get(kInputTextPath).Get<Platform::InterfaceText>();
  // Comes before SetSelected, whose hook needs these parts: the language picker would otherwise
  // have no image for its first flag.
  FindParts();
  if (std::optional<int32_t> stored = StoredValue()) SetSelected(*stored);
}

void ComboBox::SetSelected(int32_t value) {
  _selected = value;
  const I18NManager* i18n = I18NManager::Instance();
  if (i18n != nullptr && _inputFieldText) _inputFieldText->SetText(ValueText(value, *i18n));
  OnSelectedWritten(value);
}

void ComboBox::ShowPanel() {
  for (const auto& object : _hideObjects)
    if (object) object->SetActive(false);
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (_itemsPanel) _itemsPanel->SetActive(!_itemsPanel->ActiveSelf());
}

void ComboBox::OnSelect(int32_t value) {
  // The item's value is converted first: language item 1 is stored as 34.
  SetSelected(ItemValue(value));
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (_itemsPanel) _itemsPanel->SetActive(false);
}

bool ComboBox::IsListOpen() const {
  return _itemsPanel && _itemsPanel->ActiveSelf();
}

}  // namespace Corvanta::Tessellon
