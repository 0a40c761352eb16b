#include "platform/input.h"

namespace Platform {

void Input::Apply(const InputFrame& frame) {
  _wentDown = _wentUp = false;
  _back = frame.backKey;
  _menu = frame.menuKey;
  _keys = 0;
  for (Key key : frame.keys) _keys |= Bit(key);
  _typedText = frame.typedText;
  _backspaces = frame.backspaces;
  for (const auto& e : frame.pointer) {
    // The primary pointer: the mouse or first finger with multi-touch on; with it off, the
    // first pointer to go down, until it is released.
    bool followed;
    if (_multiTouch) {
      followed = e.pointerId == 0;
    } else {
      if (_followedPointer < 0 && e.kind == InputFrame::PointerEvent::Kind::Down)
        _followedPointer = e.pointerId;
      followed = _followedPointer < 0 ? e.pointerId == 0 : e.pointerId == _followedPointer;
    }
    if (!followed) continue;
    _position = e.position;
    switch (e.kind) {
      case InputFrame::PointerEvent::Kind::Down:
        _wentDown = true;
        _isDown = true;
        break;
      case InputFrame::PointerEvent::Kind::Up:
        _wentUp = true;
        _isDown = false;
        if (!_multiTouch) _followedPointer = -1;
        break;
      case InputFrame::PointerEvent::Kind::Move:
        break;
    }
  }
}

}  // namespace Platform
