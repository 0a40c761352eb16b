// The per-frame routine, pointer input and line drawing of the board scene controller.
#include <charconv>
#include <string>
#include <string_view>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "computer/minimax.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/sprite.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon {

namespace {

// Runs the game frame by frame and turns pointer input into moves. OnFrame goes through a chain of
// early returns (menu keys, finished game, open panel, pause after the last line, whose turn it
// is) before it reads input for the board. A press picks a dot and starts a drag; the release
// checks the pair of dots in the truth table, and DrawLine and ApplyMove then carry out the move.
// _currentPlayer must name the player who drew until ScoreSegment has finished, since colours and
// points are taken from it.
constexpr float kPickDistance = 100.0f;
// DotObject builds the same names when it looks a dot up, so the two must change together.
constexpr std::string_view kDotPrefix = "Point";

// The dot index in a dot's name: what remains once every "Point" is removed. False for a name
// that leaves no plain decimal number.
bool ParseDotIndex(const std::string& name, int32_t& index) {
  // "Point12" leaves "12" and gives 12. "Point" leaves nothing and "Point7a" stops before the end,
  // so both fail; the latter has already written 7 to index, so callers must go by the result.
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

bool SameColor(Platform::Color a, Platform::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // Compares the squared distance, about 1e-5 squared, so rounding noise passes as equal. One
  // channel off by 1/255 gives roughly 1.5e-5, far above the limit.
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

Platform::Vector3 Flat(Platform::Vector3 v) {
  return {v.x, v.y, 0};
}

}  // namespace

void BoardSceneController::OnFrame() {
  // Drained before any early return, so actions queued by the online listeners run on this thread
  // even while a panel is open or the board is missing.
  _executeOnMainThread.Drain([this] { App().Log().Log("_executeOnMainThread.Dequeue"); });
  UpdateCoach();

  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr || !_board) return;
  UpdateResultButton();
  UpdateTurnLooks();
  if (HandleMenuButtonsEvents()) return;
  if (_isGameOver) {
    // No line is left to draw: the keys' cursor goes until a key brings it back.
    if (_cursorShown) {
      _cursorShown = false;
      ShowCursor();
    }
    return;
  }
  if (IsPanelShown()) return;

  // ScoreSegment erases each completed square, so an empty list means the board is full. The test
  // comes before the turn logic, so the computer is not asked to move on a full board. GameOver
  // sets _isGameOver, which makes later frames return earlier and keeps this from running twice.
  if (_board->Squares().empty()) {
    if (LastLineShownLongEnough()) {
      GameOver();
      CoachGameOver();
    }
    return;
  }

  int32_t actingPlayer = _currentPlayer;
  if (settings->SelectedGameMode() == GameMode::Online) {
    if (_myPlayer != _currentPlayer) return;
    actingPlayer = _myPlayer;
  }
  if (actingPlayer == _aiPlayer) {
    // The turn lasts longer than a frame; the flag prevents a second sequence from starting beside
    // one that is still running.
    if (!_isAIPlaying) StartSequence(TurnAI());
    return;
  }

  const Platform::Input& input = App().GetInput();
  HandleKeys();
  if (input.PointerWentDown()) {
    HandlePress();
  } else if (input.PointerWentUp() && _isDragging) {
    HandleRelease();
  }

  // Only the free end follows the pointer; HandlePress fixed point 0. HandleRelease has cleared
  // _isDragging by now, so a line just reset is not stretched again.
  if (_isDragging && _lineRenderer) {
    if (Platform::Camera* camera = App().MainCamera()) {
      const Platform::Vector2 pointer = input.PointerPosition();
      const Platform::Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
      _lineRenderer->SetPosition(1, Flat(world));
    }
  }
}

Platform::SceneObject* BoardSceneController::PickDot(int32_t& index) const {
  Platform::Camera* camera = App().MainCamera();
  if (camera == nullptr) return nullptr;
  const Platform::Ray ray = camera->ScreenPointToRay(App().GetInput().PointerPosition());
  const auto hit = App().Raycast(ray, kPickDistance);
  if (!hit || hit->object == nullptr) return nullptr;
  const std::string& name = hit->object->Name();
  // Searching backwards from position 0 can match only at the start, so this is a plain prefix
  // test. Other objects the ray meets, such as squares, count as no dot.
  if (name.rfind(kDotPrefix, 0) != 0) return nullptr;
  if (!ParseDotIndex(name, index)) return nullptr;
  return hit->object;
}

void BoardSceneController::HandlePress() {
  _isDragging = false;  // an unfinished drag is abandoned where it stands

  int32_t dot = 0;
  Platform::SceneObject* hit = PickDot(dot);
  if (hit == nullptr) return;
  _startPoint = dot;

  // No undrawn line is left at this dot, so no drag starts from it.
  if (!_board->TruthTable().HasTrue(dot)) {
    PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    ShowRefusal(hit->Position(), hit->Position());
    return;
  }
  PlaySoundEffect(SoundEffects::MOVE_CLICK);
  _startPointPosition = Flat(hit->Position());
  // A dot without a strip can still be dragged from: the move needs only _startPoint and
  // _startPointPosition, and just the preview is absent.
  _lineRenderer = hit->Find<Platform::LineStrip>();
  if (_lineRenderer) {
    _lineRenderer->SetPosition(0, _startPointPosition);
    _lineRenderer->SetMaterial(_currentPlayer == 1 ? _player1LineMaterial : _player2LineMaterial);
  }
  _isDragging = true;
}

void BoardSceneController::HandleRelease() {
  int32_t end = 0;
  Platform::SceneObject* hit = PickDot(end);
  // The hit is tested first because end holds a usable dot only when PickDot found one.
  const bool accepted = hit != nullptr && _board->TruthTable().IsTrue(_startPoint, end);

  if (accepted) {
    PlaySoundEffect(SoundEffects::MOVE_CLICK);
    DrawLine(_startPointPosition, hit->Position(),
             _currentPlayer == 1 ? kPlayer1LineColor : kPlayer2LineColor);
    ApplyMove(_startPoint, end);
  } else {
    PlaySoundEffect(SoundEffects::WRONG_MOVE_CLICK);
    Platform::Vector3 at = _startPointPosition;
    if (hit != nullptr) {
      at = hit->Position();
    } else if (Platform::Camera* camera = App().MainCamera()) {
      const Platform::Vector2 pointer = App().GetInput().PointerPosition();
      at = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    }
    ShowRefusal(_startPointPosition, at);
  }

  if (_lineRenderer) {
    // Dropping to zero points and back to two discards the preview and leaves the dot's strip
    // ready for the next drag.
    _lineRenderer->SetPositionCount(0);
    _lineRenderer->SetPositionCount(2);
  }
  _isDragging = false;
}

// Callers must have checked that the pair is still true in the truth table. Pointer and key moves
// both come through here, after DrawLine.
void BoardSceneController::ApplyMove(int32_t a, int32_t b) {
  _board->TruthTable().MakeFalse(a, b);
  // Segments are looked up with the lower dot first: a drag from 5 to 4 asks for (4, 5).
  const Model::Segment segment = _board->Segments().At(std::min(a, b), std::max(a, b));

  SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr && settings->SelectedGameMode() == GameMode::SinglePlayer && _minimax)
    _minimax->AddLine(segment.S(), segment.T(), segment.Direction());

  const int32_t player = _currentPlayer;
  // Taken before ScoreSegment adds points, so RecordLine gets the total as it stood before this
  // line.
  const int32_t scoreBefore = _board->Player1Score() + _board->Player2Score();
  const bool completed = ScoreSegment(segment);
  RecordLine(segment, player, scoreBefore);
  // Completing a square keeps the turn; otherwise 1 becomes 2 and 2 becomes 1.
  if (!completed) _currentPlayer = _currentPlayer == 1 ? 2 : 1;
  UpdateScoresPanel(completed);
}

bool BoardSceneController::ScoreSegment(const Model::Segment& segment) {
  bool completed = false;
  auto& squares = _board->Squares();
  // One line can close two neighbouring squares, so the loop goes on after a hit. Erasing moves
  // the next square into slot i, which is why i advances only when nothing was erased.
  for (size_t i = 0; i < squares.size();) {
    squares[i].DrawSegment(segment);
    if (squares[i].segmentsCount() != 0) {
      ++i;
      continue;
    }
    if (_currentPlayer == 1)
      _board->SetPlayer1Score(_board->Player1Score() + 1);
    else
      _board->SetPlayer2Score(_board->Player2Score() + 1);
    // Read before the erase, after which slot i holds another square or none. It is the square's
    // own number, which MarkSquare needs for the scene name, not its place in the shrinking list.
    const int32_t index = squares[i].Index();
    squares.erase(squares.begin() + static_cast<std::ptrdiff_t>(i));
    MarkSquare(index);
    completed = true;
  }
  return completed;
}

void BoardSceneController::MarkSquare(int32_t index) {
  Platform::SceneObject& square =
      _currentBoardContainer->Get("Squares").Get("Square" + std::to_string(index));
  square.Get("Text").SetActive(false);
  square.Get("Background")
      .Get<Platform::Sprite>()
      .SetColor(_currentPlayer == 1 ? _redColor : _blueColor);
  square.SetActive(true);
  UpdateScoresPanel(true);
}

void BoardSceneController::DrawLine(Platform::Vector3 start, Platform::Vector3 end,
                                    Platform::Color color) {
  // The previous line turns neutral, so only the newest one wears its player's colour.
  if (_lastMovementRenderer) _lastMovementRenderer->SetMaterial(_neutralLineMaterial);

  Platform::SceneObject& line = App().CurrentScene().CreateObject("Line");
  line.SetPosition(start);
  auto& strip = line.Add<Platform::LineStrip>();
  strip.SetMaterial(SameColor(color, kPlayer1LineColor) ? _player1LineMaterial
                                                        : _player2LineMaterial);
  strip.SetStartWidth(0.1f);
  strip.SetEndWidth(0.1f);
  strip.SetSortingOrder(1);
  strip.SetPositionCount(2);
  strip.SetPosition(0, Flat(start));
  strip.SetPosition(1, Flat(end));
  _lastMovementRenderer = &strip;
}

}  // namespace Corvanta::Tessellon
