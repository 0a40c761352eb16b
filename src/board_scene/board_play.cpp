// The turn and the board: applying lines, scoring boxes and drawing lines on the screen.
#include "board_scene/board_play.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "looks/looks.h"
#include "platform/application.h"
#include "platform/sprite.h"
#include "platform/world_text.h"

namespace Corvanta::Tessellon {

namespace {

// Compares the squared distance over four channels with about 1e-10, so channels may differ by
// roughly 0.00001. The two line colours, red and blue, are 2 apart by this measure.
bool SameColor(Platform::Color a, Platform::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

Platform::Vector3 Flat(Platform::Vector3 v) {
  return {v.x, v.y, 0};
}

}  // namespace

BoardPlay::BoardPlay(const Platform::Component& owner, const BoardSceneReferences& references,
                     std::function<void()> onBoxScored)
    : _owner(owner), _references(references), _onBoxScored(std::move(onBoxScored)) {}

void BoardPlay::Begin(int32_t size) {
  _boardSize = size;
  _board = std::make_unique<Model::Board>(_boardSize);
  SwitchBoard(size);
}

// The search comes first, so a missing size throws while the old board is still shown. The model
// is left alone: a caller that needs a new one calls ResetModel afterwards, which reads the
// `_boardSize` set here.
void BoardPlay::SwitchBoard(int32_t size) {
  const BoardObjects* next = nullptr;
  for (const BoardObjects& board : _references.boards)
    if (board.size == size && board.container) next = &board;
  if (next == nullptr)
    throw std::logic_error("the board scene has no board of side " + std::to_string(size));
  // Asking again for the board already shown does not switch it off.
  if (_objects != nullptr && _objects != next && _objects->container)
    _objects->container->SetActive(false);
  _boardSize = size;
  // This points into `_references.boards`, whose elements must therefore stay where they are.
  _objects = next;
  _objects->container->SetActive(true);
}

void BoardPlay::ResetModel() {
  _board = std::make_unique<Model::Board>(_boardSize);
}

Platform::SceneObject* BoardPlay::CurrentBoardContainer() const {
  return _objects != nullptr ? _objects->container.Get() : nullptr;
}

Platform::SceneObject* BoardPlay::Dot(int32_t dot) const {
  if (_objects == nullptr || dot < 0 || static_cast<size_t>(dot) >= _objects->dots.size())
    return nullptr;
  return _objects->dots[static_cast<size_t>(dot)].Get();
}

// Unlike Dot, this throws for a dot that is not there, so callers with an unchecked index should
// ask Dot first.
Platform::Vector3 BoardPlay::DotPosition(int32_t dot) const {
  Platform::SceneObject* object = Dot(dot);
  if (object == nullptr) throw std::out_of_range("no dot " + std::to_string(dot) + " on the board");
  return object->Position();
}

// Column and row are checked separately so that a step cannot wrap round an edge. On a side of 4,
// dot 5 is column 1, row 1, and one step right gives 6; from dot 7 the column becomes 4 and the
// result is -1, not 8.
int32_t BoardPlay::Neighbour(int32_t dot, int dx, int dy) const {
  const int32_t n = _boardSize, column = dot % n + dx, row = dot / n + dy;
  if (column < 0 || column >= n || row < 0 || row >= n) return -1;
  return row * n + column;
}

Platform::SceneObject* BoardPlay::CreateOnBoard(const char* name) {
  Platform::SceneObject* board = CurrentBoardContainer();
  return board != nullptr ? &board->CreateChild(name) : nullptr;
}

// Without a board the world point itself is returned, with z dropped.
Platform::Vector3 BoardPlay::OnBoard(Platform::Vector3 world) const {
  Platform::SceneObject* board = CurrentBoardContainer();
  return Flat(board != nullptr ? board->InverseTransformPoint(world) : world);
}

void BoardPlay::DrawLine(Platform::Vector3 start, Platform::Vector3 end, Platform::Color color) {
  if (_lastMovementRenderer) _lastMovementRenderer->SetMaterial(_materials.neutral);

  Platform::SceneObject* line = CreateOnBoard("Line");
  if (line == nullptr) return;
  auto& strip = line->Add<Platform::LineStrip>();
  // Any colour other than player 1's selects player 2's material.
  strip.SetMaterial(SameColor(color, kPlayer1LineColor) ? _materials.player1 : _materials.player2);
  strip.SetStartWidth(0.1f);
  strip.SetEndWidth(0.1f);
  strip.SetSortingOrder(1);
  strip.SetUseWorldSpace(false);
  strip.SetPositionCount(2);
  strip.SetPosition(0, OnBoard(start));
  strip.SetPosition(1, OnBoard(end));
  // IsGameInProgress tests this reference, so the first line drawn is what starts the game.
  _lastMovementRenderer = &strip;
}

void BoardPlay::DrawLineBetween(int32_t a, int32_t b, int32_t player) {
  DrawLine(DotPosition(a), DotPosition(b), LineColorOf(player));
}

// The dots may come in either order: (6, 5) looks up the segment (5, 6). A board model must exist.
Model::Segment BoardPlay::TakeSegment(int32_t a, int32_t b) {
  _board->TruthTable().MakeFalse(a, b);
  return _board->Segments().At(std::min(a, b), std::max(a, b));
}

// Boxes go to `_currentPlayer`, so the turn must be set before this call and passed only after it.
// A box whose count reaches 0 is complete and leaves the list, which is how BoardFull later finds
// it empty.
bool BoardPlay::ScoreSegment(const Model::Segment& segment) {
  bool completed = false;
  auto& squares = _board->Squares();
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
    // Read before the erase, after which position i holds the next box. For that reason i does not
    // advance here, and one line can complete two neighbouring boxes.
    const int32_t index = squares[i].Index();
    squares.erase(squares.begin() + static_cast<std::ptrdiff_t>(i));
    MarkSquare(index);
    completed = true;
  }
  return completed;
}

void BoardPlay::MarkSquare(int32_t index) {
  // Box indices start at 1, so box 1 is `boxes[0]`; an index outside the list throws.
  const BoardObjects::Box& box = _objects->boxes.at(static_cast<size_t>(index - 1));
  if (box.text) box.text->SetActive(false);
  // The score is kept by player number but the look by seat: if the computer is player 1, a box of
  // player 2 gets seat 1's colour.
  const int32_t seat = SeatOf(_currentPlayer);
  if (box.background)
    box.background->SetColor(
        Looks::SwatchOf(seat == 1 ? Looks::Role::Seat1Box : Looks::Role::Seat2Box));
  if (box.mark) {
    // The text is set even when the look hides marks, because ShowBoxMarks takes a non-empty text
    // as the sign of a scored box.
    box.mark->Get<Platform::WorldText>().SetText(Looks::MarkOf(seat));
    box.mark->SetActive(Looks::ShowsMarks(Looks::Current()));
  }
  if (box.object) box.object->SetActive(true);
  if (_onBoxScored) _onBoxScored();
}

// Lines are collected first and destroyed afterwards, so the child lists are not changed while
// being walked. All boards are searched, not just the one shown. The model and the scored boxes
// stay as they are.
void BoardPlay::RemoveLines() {
  std::vector<Platform::SceneObject*> old;
  for (const BoardObjects& board : _references.boards)
    if (board.container)
      for (const auto& child : board.container->Children())
        if (child->Name() == "Line" && !child->IsDestroyed()) old.push_back(child.get());
  for (Platform::SceneObject* line : old) line->Destroy();
  // With no last line, IsGameInProgress is false until another is drawn.
  _lastMovementRenderer = nullptr;
}

void BoardPlay::ShowBoxMarks() {
  const bool shown = Looks::ShowsMarks(Looks::Current());
  for (const BoardObjects& board : _references.boards)
    for (const BoardObjects::Box& box : board.boxes)
      if (box.mark)
        box.mark->SetActive(shown && !box.mark->Get<Platform::WorldText>().Text().empty());
}

void BoardPlay::NeutralizeLastLine() {
  if (_lastMovementRenderer) _lastMovementRenderer->SetMaterial(_materials.neutral);
}

// The first call only starts the pause. With a deltaTime of 0.25 it sets 1.0, and the fourth call
// after it reaches 0 and returns true.
bool BoardPlay::LastLineShownLongEnough(float deltaTime) {
  // Counted only in frames of play: while a panel is open or a key was handled, the pause
  // waits with the rest of the game.
  if (_endPauseLeft < 0)
    _endPauseLeft = kLastLineSeconds;
  else
    _endPauseLeft -= deltaTime;
  // The caller should act on the first true: once the value is below zero, another call starts a
  // new pause.
  return _endPauseLeft <= 0;
}

}  // namespace Corvanta::Tessellon
