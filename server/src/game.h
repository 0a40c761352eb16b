#pragma once
// The rules of one match, as the server enforces them: whose turn it is, which lines are free,
// the boxes a line completes, the scores and the end. Built on the game's own board model.
#include <cstdint>
#include <vector>

#include "model/board.h"

namespace Tessellon::Server {

enum class MoveRefusal {
  None,
  Over,         // no line is left
  NotYourTurn,  // the other player moves
  BadLine,      // a dot off the board, or two dots that no line joins
  LineTaken,    // the line is already drawn
};

struct DrawnLine {
  int32_t player = 0;
  int32_t startPoint = 0;
  int32_t endPoint = 0;
};

class Game {
 public:
  // A new game on a board of `size` dots a side (2 or more); player 1 moves first.
  explicit Game(int32_t size);

  int32_t Size() const noexcept { return _board.Size(); }
  int32_t NextPlayer() const noexcept { return _next; }
  int32_t Score1() const noexcept { return _board.Player1Score(); }
  int32_t Score2() const noexcept { return _board.Player2Score(); }
  bool Over() const noexcept { return _board.Squares().empty(); }
  // Every line drawn, in order: line k was move number k.
  const std::vector<DrawnLine>& Lines() const noexcept { return _lines; }
  int32_t LinesDrawn() const noexcept { return static_cast<int32_t>(_lines.size()); }

  // Why `player` may not draw the line between dots a and b now; None when it may.
  MoveRefusal Check(int32_t player, int32_t a, int32_t b) const;
  // Draws the line for the player to move (Check must have said None) and returns the numbers
  // of the boxes it completed. The turn passes when it completed none.
  std::vector<int32_t> Draw(int32_t a, int32_t b);

 private:
  Corvanta::Tessellon::Model::Board _board;
  int32_t _next = 1;
  std::vector<DrawnLine> _lines;
};

}  // namespace Tessellon::Server
