#pragma once
// The shared design of the settings panel's drop-down option pickers. A picker shows its
// current choice in a field ("InputField/Text" below its object) and opens a list of three
// items ("ItemsPanel") when the field is pressed; each item calls OnSelect with its value.
// The choice is only a draft: nothing is written to the settings until the settings panel
// saves. The kinds differ in how a value is shown and in what an item's value means.
//
// The keys: with the focus on the field, Enter opens the list and puts the focus on the item of
// the current choice; Up and Down move it over the items, Enter chooses the focused one, and the
// focus goes back to the field when the list closes. The scene closes an open list on Escape
// (CloseList) before anything else.
//
// The settings store and the text catalogue are expected to exist before a picker is created
// (the main menu scene creates them first). Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/interface_text.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

class I18NManager;

class ComboBox : public Platform::Component {
 public:
  // Paths below the picker's object.
  static constexpr const char* kItemsPanelPath = "ItemsPanel";
  static constexpr const char* kInputTextPath = "InputField/Text";
  static constexpr const char* kFieldPath = "InputField";  // a button
  static constexpr const char* kItemPaths[3] = {
      "ItemsPanel/ScrollRect/VerticalLayout/Item1",
      "ItemsPanel/ScrollRect/VerticalLayout/Item2",
      "ItemsPanel/ScrollRect/VerticalLayout/Item3",
  };  // buttons
  // The texts of the three items, written by the settings panel.
  static constexpr const char* kItemTextPaths[3] = {
      "ItemsPanel/ScrollRect/VerticalLayout/Item1/Text",
      "ItemsPanel/ScrollRect/VerticalLayout/Item2/Text",
      "ItemsPanel/ScrollRect/VerticalLayout/Item3/Text",
  };

  int32_t Selected() const { return _selected; }
  // Stores the value, then shows it in the field in the language in force. Touches no
  // setting. Without a text catalogue the value is stored and the field's text is left as
  // it is.
  void SetSelected(int32_t value);

  // The field was pressed: hides every object of HideObjects, clicks when sound effects are
  // on, and opens the list if it is closed or closes it if it is open.
  void ShowPanel();
  // An item was pressed with its value: selects it, clicks when effects are on, closes the
  // list.
  void OnSelect(int32_t value);
  // Closes the list if it is open (the focus on one of its items goes back to the field);
  // whether it was open.
  bool CloseList();
  // An arrow key with the focus on the field (`item` -1) or on an item (0 to 2): where the focus
  // goes, or null when the list is closed (the key is the scene's).
  Platform::Selectable* FocusAfterArrow(int item, Platform::Key arrow);

  // Scene data: the values the items pass to OnSelect, in order.
  void SetItemValues(std::array<int32_t, 3> values) { _itemValues = values; }
  // Scene data: objects hidden whenever the field is pressed (never shown again by the
  // picker). Objects destroyed meanwhile are skipped.
  std::vector<Platform::Ref<Platform::SceneObject>>& HideObjects() { return _hideObjects; }

  // Whether the item list is shown.
  bool IsListOpen() const;
  // Whether the item of value `itemValue` stands for the current choice (the open list marks
  // it).
  bool IsCurrentItem(int32_t itemValue) const { return ItemValue(itemValue) == _selected; }

  // Finds the list and the field, then shows the stored value when its source exists.
  void OnCreate() override;

 protected:
  // The text that shows `value`, from `i18n`.
  virtual std::string ValueText(int32_t value, const I18NManager& i18n) const = 0;
  // The value to select for an item's value.
  virtual int32_t ItemValue(int32_t value) const { return value; }
  // The stored value read at creation, or none when its source does not exist.
  virtual std::optional<int32_t> StoredValue() const = 0;
  // Parts that only one kind has, found at creation before the stored value is shown.
  virtual void FindParts() {}
  // Called after a write of Selected (the language picker shows the flag).
  virtual void OnSelectedWritten(int32_t /*value*/) {}

 private:
  // The item of the current choice (0 when none stands for it).
  int CurrentItem() const;
  // Whether the keyboard focus is on one of the items.
  bool FocusOnItem() const;

  Platform::Ref<Platform::SceneObject> _itemsPanel;
  Platform::Ref<Platform::InterfaceText> _inputFieldText;
  Platform::Ref<Platform::Button> _field;
  std::array<Platform::Ref<Platform::Button>, 3> _items;
  std::array<int32_t, 3> _itemValues{};
  int32_t _selected = 0;
  std::vector<Platform::Ref<Platform::SceneObject>> _hideObjects;
};

}  // namespace Corvanta::Tessellon
