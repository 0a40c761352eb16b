#pragma once
// Pointer and key input as the game reads it: a snapshot taken at the start of each frame.
// Screen positions are in pixels with the origin at the lower-left corner, y upwards.
// Backends report raw events into an InputFrame; the core folds them into the snapshot and
// applies the multi-touch switch. Desktop mapping (SDL backend): left mouse button is the
// primary pointer, Escape the back key, F1 and the Menu key the menu key; the arrows, Enter,
// Space and Tab are navigation keys (key_focus.h moves the focus over the controls with them).
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace Platform {

// Navigation keys. BackTab is Tab with Shift held.
enum class Key { Up, Down, Left, Right, Enter, Space, Tab, BackTab };

// The raw events of one frame, filled by the backend.
struct InputFrame {
  struct PointerEvent {
    enum class Kind { Down, Up, Move } kind;
    int pointerId;  // 0 for the mouse and the first finger
    Vector2 position;
  };
  std::vector<PointerEvent> pointer;
  bool backKey = false;
  bool menuKey = false;
  std::vector<Key> keys;        // navigation keys that went down, in order (held arrows repeat)
  std::string typedText;        // UTF-8 typed this frame, for the focused input field
  int backspaces = 0;           // erase presses this frame, for the focused input field
  bool closeRequested = false;  // the window was closed: quit after this frame
};

class Input {
 public:
  bool PointerWentDown() const { return _wentDown; }
  bool PointerWentUp() const { return _wentUp; }
  bool PointerIsDown() const { return _isDown; }
  Vector2 PointerPosition() const { return _position; }
  bool BackKeyWentDown() const { return _back; }
  bool MenuKeyWentDown() const { return _menu; }
  // Whether the navigation key went down this frame and nothing has used it yet: the focused
  // control takes Enter and Space, the focus takes Tab (ConsumeKey), before the components'
  // frames read the rest.
  bool KeyWentDown(Key key) const { return (_keys & Bit(key)) != 0; }
  void ConsumeKey(Key key) { _keys &= ~Bit(key); }
  const std::string& TypedText() const { return _typedText; }
  int Backspaces() const { return _backspaces; }

  // With multi-touch off (the game switches it off) only the first pointer is followed;
  // events of other pointers are ignored until it is released.
  bool MultiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

  // Starts a frame: clears the went-down/up flags and applies the frame's events in order.
  void Apply(const InputFrame& frame);

 private:
  bool _wentDown = false, _wentUp = false, _isDown = false;
  static unsigned Bit(Key key) { return 1u << static_cast<unsigned>(key); }

  bool _back = false, _menu = false;
  unsigned _keys = 0;
  Vector2 _position{};
  std::string _typedText;
  int _backspaces = 0;
  bool _multiTouch = true;
  int _followedPointer = -1;  // pointer followed while multi-touch is off
};

}  // namespace Platform
