// The pointer and the keys on the board.
#include "board_scene/board_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "audio/sound_effect.h"
#include "looks/looks.h"
#include "platform/application.h"
#include "platform/camera.h"

namespace Corvanta::Tessellon {

namespace {

using Platform::Key;

// Turns pointer drags and key presses into lines between dots. Both ways check a pair of dots
// against the board's truth table, draw the line in the current player's colour and then hand the
// move to _applyMove, which may pass the turn. A drag lives from HandlePress to HandleRelease,
// with HandlePointer stretching its line in between; the keys move a cursor that can hold a dot,
// and ShowCursor redraws its frame after each pass. Refused moves change nothing on the board and
// are answered with a sound.
constexpr float kPickDistance = 100.0f;
constexpr std::string_view kDotPrefix = "Point";

constexpr float kCursorShare = 0.3f;  // half the side of the cursor's frame, per dot spacing
constexpr float kCursorWidth = 0.05f, kHeldCursorWidth = 0.09f;
const Platform::MaterialPtr kCursorMaterial =
    Platform::MakeMaterial("KeyCursor", Looks::SwatchOf(Looks::Role::KeyCursor));

struct Step {
  Key key;
  int dx, dy;  // columns to the right, rows downwards
};
constexpr Step kSteps[] = {
    {Key::Up, 0, -1}, {Key::Down, 0, 1}, {Key::Left, -1, 0}, {Key::Right, 1, 0}};

// The dot index in a dot's name: what remains once every "Point" is removed. False for a name
// that leaves no plain decimal number.
bool ParseDotIndex(const std::string& name, int32_t& index) {
  // "Point12" leaves "12" and gives 12. "Point3x" leaves "3x", where parsing stops before the end,
  // so it is refused; a bare "Point" leaves nothing and is refused too.
  std::string digits;
  for (size_t at = 0; at < name.size();) {
    if (name.compare(at, kDotPrefix.size(), kDotPrefix) == 0) {
      at += kDotPrefix.size();
    } else {
      digits += name[at++];
    }
  }
  const char* first = digits.data();
  const char* last = first + digits.size();
  auto [end, error] = std::from_chars(first, last, index);
  return error == std::errc() && end == last && !digits.empty();
}

// Drops the depth, so that drag lines lie in the plane z = 0 whatever the depth of the dot or the
// camera.
Platform::Vector3 Flat(Platform::Vector3 v) {
  return {v.x, v.y, 0};
}

}  // namespace

BoardInput::BoardInput(const Platform::Component& owner, BoardPlay& play, BoardPresenter& presenter,
                       std::function<void(int32_t, int32_t)> applyMove)
    : _owner(owner), _play(play), _presenter(presenter), _applyMove(std::move(applyMove)) {}

// The drag line is updated after press and release are handled, so it follows from the very frame
// of the press and is left alone once released.
void BoardInput::HandlePointer() {
  const Platform::Input& input = App().GetInput();
  if (input.PointerWentDown()) {
    HandlePress();
  } else if (input.PointerWentUp() && _isDragging) {
    HandleRelease();
  }

  if (_isDragging && _lineRenderer) {
    if (Platform::Camera* camera = App().MainCamera()) {
      const Platform::Vector2 pointer = input.PointerPosition();
      const Platform::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
      // From where the dot is now: a new layout may have moved it since the press.
      if (Platform::SceneObject* start = _play.Dot(_startPoint))
        _startPointPosition = Flat(start->Position());
      _lineRenderer->SetPosition(0, _startPointPosition);
      _lineRenderer->SetPosition(1, Flat(world));
    }
  }
}

// The index is meaningful only when an object is returned; on a null result it may hold anything.
Platform::SceneObject* BoardInput::PickDot(int32_t& index) const {
  Platform::Camera* camera = App().MainCamera();
  if (camera == nullptr) return nullptr;
  const Platform::Ray ray = camera->ScreenPointToRay(App().GetInput().PointerPosition());
  const auto hit = App().Raycast(ray, kPickDistance);
  if (!hit || hit->object == nullptr) return nullptr;
  const std::string& name = hit->object->Name();
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  if (name.rfind(kDotPrefix, 0) != 0) return nullptr;
  if (!ParseDotIndex(name, index)) return nullptr;
  return hit->object;
}

void BoardInput::HandlePress() {
  _isDragging = false;  // an unfinished drag is abandoned where it stands

  int32_t dot = 0;
  Platform::SceneObject* hit = PickDot(dot);
  if (hit == nullptr) return;
  _startPoint = dot;

  // A dot with no open pair left cannot start a line, so the press is refused and no drag begins.
  if (!_play.Board()->TruthTable().HasTrue(dot)) {
    PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    _presenter.ShowRefusal(hit->Position(), hit->Position());
    return;
  }
  PlaySoundEffect(SoundEffects::MOVE_CLICK);
  _startPointPosition = Flat(hit->Position());
  // The line that follows the pointer is a strip on the pressed dot itself; a dot without one can
  // still be dragged from, just without the line.
  _lineRenderer = hit->Find<Platform::LineStrip>();
  if (_lineRenderer) {
    _lineRenderer->SetPosition(0, _startPointPosition);
    _lineRenderer->SetMaterial(_play.MaterialOf(_play.CurrentPlayer()));
  }
  _isDragging = true;
}

void BoardInput::HandleRelease() {
  int32_t end = 0;
  Platform::SceneObject* hit = PickDot(end);
  // The release counts only on a dot that still forms an open pair with the start.
  const bool accepted = hit != nullptr && _play.Board()->TruthTable().IsTrue(_startPoint, end);

  if (accepted) {
    PlaySoundEffect(SoundEffects::MOVE_CLICK);
    // Drawn before the move is applied, because applying it may change the current player and with
    // it the colour.
    _play.DrawLine(_startPointPosition, hit->Position(), _play.LineColorOf(_play.CurrentPlayer()));
    _applyMove(_startPoint, end);
  } else {
    PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    // The refusal is shown at the dot hit, else under the pointer, else at the start dot when
    // there is no camera.
    Platform::Vector3 at = _startPointPosition;
    if (hit != nullptr) {
      at = hit->Position();
    } else if (Platform::Camera* camera = App().MainCamera()) {
      const Platform::Vector2 pointer = App().GetInput().PointerPosition();
      at = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    }
    _presenter.ShowRefusal(_startPointPosition, at);
  }

  if (_lineRenderer) {
    // Setting the count to 0 empties the drag line; the two points are given back because the next
    // drag sets positions 0 and 1.
    _lineRenderer->SetPositionCount(0);
    _lineRenderer->SetPositionCount(2);
  }
  _isDragging = false;
}

void BoardInput::HandleKeys() {
  Platform::Input& input = App().GetInput();
  const int32_t dots = _play.BoardSize() * _play.BoardSize();
  // A cursor left over from a larger board goes back to the first dot: index 20 fits 25 dots but
  // not 16.
  if (_cursorDot < 0 || _cursorDot >= dots) _cursorDot = 0;

  if (input.PointerWentDown()) {
    int32_t dot = 0;
    if (PickDot(dot) != nullptr && dot < dots) _cursorDot = dot;
    // Any pointer press lets go of a dot held by the keys.
    _cursorHeld = false;
  }

  // Read here but acted on after the arrows, so an arrow pressed in the same frame still works
  // with the earlier hold state.
  const bool hold = input.KeyWentDown(Key::Enter) || input.KeyWentDown(Key::Space);
  for (const Step& step : kSteps) {
    if (!input.KeyWentDown(step.key)) continue;
    _cursorShown = true;
    const int32_t next = _play.Neighbour(_cursorDot, step.dx, step.dy);
    if (!_cursorHeld) {
      // A negative neighbour means the board ends there, and the cursor stays put.
      if (next >= 0) _cursorDot = next;
      continue;
    }
    // Holding the dot: the arrow draws, when the line is there to draw.
    if (next < 0 || !_play.Board()->TruthTable().IsTrue(_cursorDot, next)) {
      PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
      continue;
    }
    Platform::SceneObject* from = _play.Dot(_cursorDot);
    Platform::SceneObject* to = _play.Dot(next);
    if (from == nullptr || to == nullptr) continue;
    PlaySoundEffect(SoundEffects::MOVE_CLICK);
    // The start is kept because the cursor moves on to the far dot, and is let go, before the move
    // is applied.
    const int32_t start = _cursorDot;
    _cursorDot = next;
    _cursorHeld = false;
    _play.DrawLine(from->Position(), to->Position(), _play.LineColorOf(_play.CurrentPlayer()));
    _applyMove(start, next);
    break;  // one line per frame: the turn may have passed
  }
  if (hold) {
    _cursorShown = true;
    // A second press lets the dot go without drawing; a dot with no open pair cannot be held.
    if (_cursorHeld) {
      _cursorHeld = false;
    } else if (_play.Board()->TruthTable().HasTrue(_cursorDot)) {
      PlaySoundEffect(SoundEffects::MOVE_CLICK);
      _cursorHeld = true;
    } else {
      PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    }
  }
  ShowCursor();
}

void BoardInput::HideCursor() {
  if (!_cursorShown) return;
  _cursorShown = false;
  // With the cursor marked as not shown, ShowCursor finds no dot and switches the frame off.
  ShowCursor();
}

void BoardInput::ShowCursor() {
  const int32_t size = _play.BoardSize();
  Platform::SceneObject* dot = _cursorShown ? _play.Dot(_cursorDot) : nullptr;
  // Dot 1 lies beside dot 0, and the distance between them sets the size of the frame.
  Platform::SceneObject* neighbour = _play.Dot(size > 1 ? 1 : 0);
  if (dot == nullptr || neighbour == nullptr) {
    if (_cursor) _cursor->Object().SetActive(false);
    return;
  }
  // On the board in play, in its space, so that it follows the board through a new layout.
  if (_cursor && _cursor->Object().Parent() != _play.CurrentBoardContainer()) {
    _cursor->Object().Destroy();
    _cursor = nullptr;
  }
  if (!_cursor) {
    Platform::SceneObject* object = _play.CreateOnBoard("KeyCursor");
    if (object == nullptr) return;
    auto& strip = object->Add<Platform::LineStrip>();
    strip.SetPositionCount(5);
    strip.SetMaterial(kCursorMaterial);
    strip.SetSortingOrder(4);
    strip.SetUseWorldSpace(false);
    _cursor = &strip;
  }
  Platform::LineStrip& strip = *_cursor;
  strip.Object().SetActive(true);
  const Platform::Vector3 centre = _play.OnBoard(dot->Position());
  const Platform::Vector3 origin = _play.OnBoard(_play.Dot(0)->Position());
  const Platform::Vector3 right = _play.OnBoard(neighbour->Position());
  // With dots 0 and 1 at x = -4 and -2 the spacing is 2, so h is 0.6 and the frame 1.2 wide. The
  // lower limit keeps the frame from shrinking to nothing.
  const float spacing = std::max(std::abs(right.x - origin.x), 0.01f);
  const float h = spacing * kCursorShare;
  // Four corners, with the first repeated to close the frame, hence the five positions.
  const float corners[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
  for (int i = 0; i < 5; ++i)
    strip.SetPosition(i, {centre.x + corners[i][0], centre.y + corners[i][1], 0});
  // A held dot shows as a thicker frame in the current player's material.
  const float width = _cursorHeld ? kHeldCursorWidth : kCursorWidth;
  strip.SetStartWidth(width);
  strip.SetEndWidth(width);
  strip.SetMaterial(!_cursorHeld ? kCursorMaterial : _play.MaterialOf(_play.CurrentPlayer()));
}

}  // namespace Corvanta::Tessellon
