/*
 * Asks the picker on each frame while its list is open and updates the items to match, so a choice
 * changed by any route shows without a notification.
 */
#include "settings_ui/picker_item_marks.h"

#include "platform/image.h"
#include "settings_ui/combo_box.h"

namespace Corvanta::Tessellon {

void PickerItemMarks::Set(ComboBox* picker, std::array<Item, 3> items, Platform::Paint plain,
                          Platform::Paint marked) {
  _picker = picker;
  _items = std::move(items);
  _plain = plain;
  _marked = marked;
}

void PickerItemMarks::Refresh() {
  if (!_picker) return;
  for (const Item& item : _items) {
    if (!item.object) continue;
    const bool current = _picker->IsCurrentItem(item.value);
    if (auto* image = item.object->Find<Platform::Image>())
      image->SetPaint(current ? _marked : _plain);
    // Switched only when it differs, because this runs on every frame of an open list.
    if (Platform::SceneObject* check = item.object->Find("Check"))
      if (check->ActiveSelf() != current) check->SetActive(current);
  }
}

void PickerItemMarks::OnFrame() {
  if (_picker && _picker->IsListOpen()) Refresh();
}

}  // namespace Corvanta::Tessellon
