#pragma once
// The turn and the board of one game: the board model, who is on turn and who is who, the lines
// on the screen and the boxes they complete, and the pause that keeps the last line in view
// before the end. It applies lines and scores boxes; telling the engine, recording the line and
// writing the score panel are the callers'. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "board_scene/board_scene_references.h"
#include "model/board.h"
#include "model/segment.h"
#include "platform/component.h"
#include "platform/line_strip.h"
#include "platform/material.h"
#include "platform/math_types.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon {

class BoardPlay {
 public:
  // The line colours callers pass to DrawLine: they choose the player's line material.
  static constexpr Platform::Color kPlayer1LineColor{1, 0, 0, 1};
  static constexpr Platform::Color kPlayer2LineColor{0, 0, 1, 1};
  // Seconds the last line and the boxes it completed stay in view before the game ends.
  static constexpr float kLastLineSeconds = 1.0f;

  struct LineMaterials {
    Platform::MaterialPtr neutral, player1, player2;
  };

  // `onBoxScored` runs after each box a line completes has been marked. The scene objects are
  // those of `owner`'s scene.
  BoardPlay(const Platform::Component& owner, const BoardSceneReferences& references,
            std::function<void()> onBoxScored);
  void SetMaterials(LineMaterials materials) { _materials = std::move(materials); }

  // A new game on the board of side `size`: its object made active, a new board model.
  void Begin(int32_t size);
  // The board of side `size` in place of the one shown (a saved game of another size); the
  // model is made again by the caller.
  void SwitchBoard(int32_t size);
  // A new, empty board model of the current size.
  void ResetModel();

  // --- Lines and boxes ------------------------------------------------------------------------
  // A new "Line" object on the board in play from the world points `start` to `end` (z
  // dropped), with the material that `color` chooses; the line drawn before it turns neutral.
  // It is drawn in the board's own space, so that it follows the board through every layout.
  void DrawLine(Platform::Vector3 start, Platform::Vector3 end, Platform::Color color);
  // The colour DrawLine takes for the line of the player in `seat`, and for `player`'s line.
  static Platform::Color LineColorOfSeat(int32_t seat) {
    return seat == 1 ? kPlayer1LineColor : kPlayer2LineColor;
  }
  Platform::Color LineColorOf(int32_t player) const { return LineColorOfSeat(SeatOf(player)); }
  // Draws the line between dots a and b for `player` on the screen (DrawLine).
  void DrawLineBetween(int32_t a, int32_t b, int32_t player);
  // Clears the pair (a, b) in the truth table and gives the board's segment for it.
  Model::Segment TakeSegment(int32_t a, int32_t b);
  // Draws `segment` on every open box and scores those it completes for the current player;
  // true when it completed at least one.
  bool ScoreSegment(const Model::Segment& segment);
  // Removes every drawn line from the screen (the coach draws a recorded position again).
  void RemoveLines();
  // The last line's material back to neutral (the end of the game).
  void NeutralizeLastLine();
  // Each scored box's shape shown or hidden as the look in force says (Looks::ShowsMarks).
  void ShowBoxMarks();
  // The look of `player`'s lines: their seat's.
  const Platform::MaterialPtr& MaterialOf(int32_t player) const {
    return SeatOf(player) == 1 ? _materials.player1 : _materials.player2;
  }
  const LineMaterials& Materials() const { return _materials; }

  // --- The board's objects ----------------------------------------------------------------------
  const BoardObjects* Objects() const { return _objects; }
  Platform::SceneObject* CurrentBoardContainer() const;
  // A new object named `name` on the board in play, at its origin (null without a board): what
  // its line strips draw in their local space moves and scales with the board.
  Platform::SceneObject* CreateOnBoard(const char* name);
  // A world point in the board's own space, z dropped.
  Platform::Vector3 OnBoard(Platform::Vector3 world) const;
  // The object of dot `dot`, or null for an index off the board.
  Platform::SceneObject* Dot(int32_t dot) const;
  Platform::Vector3 DotPosition(int32_t dot) const;
  // The dot `dx` columns right and `dy` rows down of `dot`, or -1 off the board.
  int32_t Neighbour(int32_t dot, int dx, int dy) const;
  Platform::LineStrip* LastMovementRenderer() const { return _lastMovementRenderer.Get(); }

  // --- Turn and players -------------------------------------------------------------------------
  Model::Board* Board() const { return _board.get(); }
  int32_t BoardSize() const { return _boardSize; }
  int32_t CurrentPlayer() const { return _currentPlayer; }
  void SetCurrentPlayer(int32_t player) { _currentPlayer = player; }
  void PassTurn() { _currentPlayer = _currentPlayer == 1 ? 2 : 1; }
  int32_t AiPlayer() const { return _aiPlayer; }
  void SetAiPlayer(int32_t player) { _aiPlayer = player; }
  int32_t MyPlayer() const { return _myPlayer; }
  // The player on this device in an online match (1 or 2).
  void SetMyPlayer(int32_t player) { _myPlayer = player; }
  // Where a player sits: seat 1 is the left card and the red lines and boxes, seat 2 the right
  // card and the blue ones. Against the computer the human always sits in seat 1, whoever
  // starts (the turn says who does); otherwise player n sits in seat n.
  int32_t SeatOf(int32_t player) const {
    if (_aiPlayer != 1 && _aiPlayer != 2) return player;
    return player == _aiPlayer ? 2 : 1;
  }
  // The player in `seat`.
  int32_t PlayerIn(int32_t seat) const {
    if (_aiPlayer != 1 && _aiPlayer != 2) return seat;
    return seat == 2 ? _aiPlayer : 3 - _aiPlayer;
  }
  // The score of the player in `seat`.
  int32_t ScoreOfSeat(int32_t seat) const {
    if (!_board) return 0;
    return PlayerIn(seat) == 1 ? _board->Player1Score() : _board->Player2Score();
  }
  bool IsGameOver() const { return _isGameOver; }
  void SetGameOver(bool over) { _isGameOver = over; }
  // A game is in progress from its first line until it is over.
  bool IsGameInProgress() const { return _board && !_isGameOver && _lastMovementRenderer; }
  bool BoardFull() const { return _board && _board->Squares().empty(); }

  // --- The end: the last line in view -----------------------------------------------------------
  // True once the last line has been in view for kLastLineSeconds of play; counts down by
  // `deltaTime` at each call after the first.
  bool LastLineShownLongEnough(float deltaTime);
  bool IsEndPending() const { return _endPauseLeft >= 0 && !_isGameOver; }

 private:
  void MarkSquare(int32_t index);

  Platform::Application& App() const { return _owner.App(); }
  const Platform::Component& _owner;
  const BoardSceneReferences& _references;
  LineMaterials _materials;
  std::function<void()> _onBoxScored;
  const BoardObjects* _objects = nullptr;

  int32_t _boardSize = 0;
  std::unique_ptr<Model::Board> _board;
  int32_t _currentPlayer = 1;
  int32_t _aiPlayer = -1;
  int32_t _myPlayer = -1;
  bool _isGameOver = false;
  Platform::Ref<Platform::LineStrip> _lastMovementRenderer;
  // Seconds of the last line's pause left (negative before it starts).
  float _endPauseLeft = -1;
};

}  // namespace Corvanta::Tessellon
