#pragma once
// The player's input on the board: the pointer (press on a dot, drag, release on a neighbour)
// and the keys (the arrows move a cursor between the dots; Enter or Space takes hold of the
// cursor's dot, and an arrow then draws the line from it in that direction; Enter or Space again
// lets go). The cursor appears at the first key and follows a press of the pointer on a dot, so
// mouse and keys mix. Every accepted line goes to the same `applyMove`. Main thread only.
#include <cstdint>
#include <functional>

#include "board_scene/board_play.h"
#include "board_scene/board_presenter.h"
#include "platform/component.h"
#include "platform/line_strip.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

class BoardInput {
 public:
  // `applyMove` applies an accepted line between two dots, once it is drawn.
  BoardInput(const Platform::Component& owner, BoardPlay& play, BoardPresenter& presenter,
             std::function<void(int32_t, int32_t)> applyMove);

  // The keys of this frame, then the pointer's press or release and the drag line.
  void HandleKeys();
  void HandlePointer();
  // Drops a drag in progress; its drag line keeps the positions it had.
  void CancelDrag() { _isDragging = false; }
  // The game is over: the cursor goes until a key brings it back.
  void HideCursor();

  bool IsDragging() const { return _isDragging; }
  int32_t CursorDot() const { return _cursorDot; }
  bool CursorHeld() const { return _cursorHeld; }

 private:
  void HandlePress();
  void HandleRelease();
  // The dot under the pointer, if the ray from the main camera meets one.
  Platform::SceneObject* PickDot(int32_t& index) const;
  void ShowCursor();

  Platform::Application& App() const { return _owner.App(); }
  const Platform::Component& _owner;
  BoardPlay& _play;
  BoardPresenter& _presenter;
  std::function<void(int32_t, int32_t)> _applyMove;

  bool _isDragging = false;
  Platform::Ref<Platform::LineStrip> _lineRenderer;
  int32_t _startPoint = 0;
  Platform::Vector3 _startPointPosition{0, 0, 0};
  // The keys' cursor: the dot it is on, whether it holds that dot (the next arrow draws), and
  // whether it shows (from the first key on).
  int32_t _cursorDot = 0;
  bool _cursorHeld = false;
  bool _cursorShown = false;
  Platform::Ref<Platform::LineStrip> _cursor;
};

}  // namespace Corvanta::Tessellon
