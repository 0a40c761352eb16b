// Playing with the keys on the board: the arrows move a cursor between the dots; Enter or
// Space takes hold of the cursor's dot, and an arrow then draws the line from it in that
// direction (the cursor follows the line); Enter or Space again lets go. The cursor appears
// at the first key and follows a press of the pointer on a dot, so mouse and keys mix. A
// line drawn with the keys goes through the same steps as one drawn with the pointer.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "platform/application.h"
#include "platform/line_strip.h"

namespace Corvanta::Tessellon {

namespace {

using Platform::Key;

constexpr float kCursorShare = 0.3f;  // half the side of the cursor's frame, per dot spacing
constexpr float kCursorWidth = 0.05f, kHeldCursorWidth = 0.09f;
const Platform::MaterialPtr kCursorMaterial =
    Platform::MakeMaterial("KeyCursor", {0.96f, 0.62f, 0.04f, 1});

struct Step {
  Key key;
  int dx, dy;  // columns to the right, rows downwards
};
constexpr Step kSteps[] = {
    {Key::Up, 0, -1}, {Key::Down, 0, 1}, {Key::Left, -1, 0}, {Key::Right, 1, 0}};

}  // namespace

int32_t BoardSceneController::CursorNeighbour(int32_t dot, int dx, int dy) const {
  const int32_t n = _boardSize, column = dot % n + dx, row = dot / n + dy;
  if (column < 0 || column >= n || row < 0 || row >= n) return -1;
  return row * n + column;
}

Platform::SceneObject* BoardSceneController::DotObject(int32_t dot) const {
  Platform::SceneObject* board = _currentBoardContainer.Get();
  return board ? board->Find("PointsGrid/Point" + std::to_string(dot)) : nullptr;
}

void BoardSceneController::HandleKeys() {
  Platform::Input& input = App().GetInput();
  const int32_t dots = _boardSize * _boardSize;
  if (_cursorDot < 0 || _cursorDot >= dots) _cursorDot = 0;

  if (input.PointerWentDown()) {
    int32_t dot = 0;
    if (PickDot(dot) != nullptr && dot < dots) _cursorDot = dot;
    _cursorHeld = false;
  }

  const bool hold = input.KeyWentDown(Key::Enter) || input.KeyWentDown(Key::Space);
  for (const Step& step : kSteps) {
    if (!input.KeyWentDown(step.key)) continue;
    _cursorShown = true;
    const int32_t next = CursorNeighbour(_cursorDot, step.dx, step.dy);
    if (!_cursorHeld) {
      if (next >= 0) _cursorDot = next;
      continue;
    }
    // Holding the dot: the arrow draws, when the line is there to draw.
    if (next < 0 || !_board->TruthTable().IsTrue(_cursorDot, next)) {
      PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
      continue;
    }
    Platform::SceneObject* from = DotObject(_cursorDot);
    Platform::SceneObject* to = DotObject(next);
    if (from == nullptr || to == nullptr) continue;
    PlaySoundEffect(SoundEffects::MOVE_CLICK);
    const int32_t start = _cursorDot;
    _cursorDot = next;
    _cursorHeld = false;
    DrawLine(from->Position(), to->Position(),
             _currentPlayer == 1 ? kPlayer1LineColor : kPlayer2LineColor);
    ApplyMove(start, next);
    break;  // one line per frame: the turn may have passed
  }
  if (hold) {
    _cursorShown = true;
    if (_cursorHeld) {
      _cursorHeld = false;
    } else if (_board->TruthTable().HasTrue(_cursorDot)) {
      PlaySoundEffect(SoundEffects::MOVE_CLICK);
      _cursorHeld = true;
    } else {
      PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    }
  }
  ShowCursor();
}

void BoardSceneController::ShowCursor() {
  Platform::SceneObject* dot = _cursorShown ? DotObject(_cursorDot) : nullptr;
  Platform::SceneObject* neighbour = DotObject(_boardSize > 1 ? 1 : 0);
  if (dot == nullptr || neighbour == nullptr) {
    if (_cursor) _cursor->Object().SetActive(false);
    return;
  }
  if (!_cursor) {
    Platform::SceneObject& object = App().CurrentScene().CreateObject("KeyCursor");
    auto& strip = object.Add<Platform::LineStrip>();
    strip.SetPositionCount(5);
    strip.SetMaterial(kCursorMaterial);
    strip.SetSortingOrder(4);
    _cursor = &strip;
  }
  Platform::LineStrip& strip = *_cursor;
  strip.Object().SetActive(true);
  const Platform::Vector3 centre = dot->Position();
  const Platform::Vector3 origin = DotObject(0)->Position(), right = neighbour->Position();
  const float spacing = std::max(std::abs(right.x - origin.x), 0.01f);
  const float h = spacing * kCursorShare;
  const float corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
  for (int i = 0; i < 5; ++i)
    strip.SetPosition(i, {centre.x + corners[i][0], centre.y + corners[i][1], 0});
  const float width = _cursorHeld ? kHeldCursorWidth : kCursorWidth;
  strip.SetStartWidth(width);
  strip.SetEndWidth(width);
  strip.SetMaterial(!_cursorHeld          ? kCursorMaterial
                    : _currentPlayer == 1 ? _player1LineMaterial
                                          : _player2LineMaterial);
}

}  // namespace Corvanta::Tessellon
