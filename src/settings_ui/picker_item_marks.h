#pragma once
// The mark of the current choice in a picker's open list: the item that stands for the
// picker's choice takes the marked face and shows its check; the others the plain face. Kept
// on the picker's object; each frame while the list is open. Main thread only.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/swatch.h"

namespace Corvanta::Tessellon {

class ComboBox;

class PickerItemMarks : public Platform::Component {
 public:
  struct Item {
    int32_t value = 0;
    Platform::Ref<Platform::SceneObject> object;  // with an image, and a child "Check"
  };
  // Scene data: the picker, its three items and the two faces.
  void Set(ComboBox* picker, std::array<Item, 3> items, Platform::Paint plain,
           Platform::Paint marked);
  // Marks the items as the current choice stands now.
  void Refresh();

  void OnFrame() override;

 private:
  Platform::Ref<ComboBox> _picker;
  std::array<Item, 3> _items;
  Platform::Paint _plain, _marked;
};

}  // namespace Corvanta::Tessellon
