#pragma once
// Base of the interface controls the pointer can press (button, toggle, input field). Each
// frame the core finds the topmost interactable control under a pointer that went down, and
// calls Press() on it when the pointer goes up over that same control.
#include "platform/component.h"
#include "platform/input.h"
#include "platform/rect_transform.h"

namespace Platform {

class Selectable : public Component {
 public:
  using Requires = Platform::Requires<RectTransform>;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v) { _interactable = v; }
  // Whether the pointer went down on it and is still held.
  bool Pressed() const { return _pressed; }
  void SetPressed(bool v) { _pressed = v; }

  // A completed press (down and up over the control); what a click does.
  virtual void Press() = 0;

  // Keyboard focus (key_focus.h): whether Tab stops at the control, and whether it has the
  // focus now, which the backend marks on screen. A control that does nothing when pressed
  // (a backdrop that only catches presses) is no stop.
  virtual bool AcceptsFocus() const { return _focusable; }
  void SetFocusable(bool focusable) { _focusable = focusable; }
  bool KeyFocused() const { return _keyFocused; }
  void SetKeyFocused(bool focused) { _keyFocused = focused; }
  // An arrow key while the control has the focus: the control the focus goes to (this one to
  // keep it), which uses the key up; or null, the default, to leave the key to the scene, which
  // drops the focus. (An open list moves its cursor so.)
  virtual Selectable* FocusAfterArrow(Key /*arrow*/) { return nullptr; }

 private:
  bool _interactable = true;
  bool _pressed = false;
  bool _focusable = true;
  bool _keyFocused = false;
};

}  // namespace Platform
