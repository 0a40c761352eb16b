/*
 * Runs a picker from creation to choice. Creation finds the parts and passes the stored value to
 * SetSelected, the one place that writes the choice, so the field's text and a kind's own parts
 * follow each change. A press on the field toggles the list; a pressed item selects its value and
 * closes it. Whether the list is open is read from the panel's active flag, with no second record
 * to keep in step.
 */
#include "settings_ui/combo_box.h"

#include <algorithm>

#include "audio/sound_effect.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

void ComboBox::OnCreate() {
  _itemsPanel = &Object().Get(kItemsPanelPath);
  _inputFieldText = &Object().Get(kInputTextPath).Get<Platform::InterfaceText>();
  // The buttons serve the keys only: a picker without them still works with the pointer.
  auto buttonAt = [this](const char* path) -> Platform::Button* {
    Platform::SceneObject* object = Object().Find(path);
    return object ? object->Find<Platform::Button>() : nullptr;
  };
  _field = buttonAt(kFieldPath);
  for (int i = 0; i < 3; ++i) _items[i] = buttonAt(kItemPaths[i]);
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
  if (!_itemsPanel) return;
  if (_itemsPanel->ActiveSelf()) {
    CloseList();
    return;
  }
  _itemsPanel->SetActive(true);
  // Opened from the keyboard: the focus goes on to the current choice.
  if (_field && App().KeyFocus() == _field.Get() && _items[CurrentItem()])
    App().SetKeyFocus(_items[CurrentItem()].Get());
}

void ComboBox::OnSelect(int32_t value) {
  // The item's value may differ from the one selected: item value 1 of the language picker becomes
  // Spanish (34).
  SetSelected(ItemValue(value));
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  CloseList();
}

bool ComboBox::CloseList() {
  if (!IsListOpen()) return false;
  // Only a focus that is on an item moves, so closing the list leaves a focus elsewhere alone.
  if (FocusOnItem() && _field) App().SetKeyFocus(_field.Get());
  _itemsPanel->SetActive(false);
  return true;
}

Platform::Selectable* ComboBox::FocusAfterArrow(int item, Platform::Key arrow) {
  if (!IsListOpen()) return nullptr;
  // From the field either arrow goes to the current choice. Between items there is no wrapping: Up
  // on 0 stays at 0, Down on 2 stays at 2.
  int next = item < 0 ? CurrentItem() : item;
  if (item >= 0 && arrow == Platform::Key::Up) next = std::max(0, item - 1);
  if (item >= 0 && arrow == Platform::Key::Down) next = std::min(2, item + 1);
  return _items[next] ? _items[next].Get() : nullptr;
}

int ComboBox::CurrentItem() const {
  for (int i = 0; i < 3; ++i)
    if (IsCurrentItem(_itemValues[i])) return i;
  return 0;
}

bool ComboBox::FocusOnItem() const {
  const Platform::Selectable* focus = App().KeyFocus();
  // The null test matters: a missing item's reference is null too and would equal an absent focus.
  return focus != nullptr && std::any_of(_items.begin(), _items.end(),
                                         [focus](const auto& i) { return i.Get() == focus; });
}

bool ComboBox::IsListOpen() const {
  return _itemsPanel && _itemsPanel->ActiveSelf();
}

}  // namespace Corvanta::Tessellon
