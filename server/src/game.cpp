/*
 * Referees a match on top of the board: Check tells why a line may not be drawn and changes
 * nothing, while Draw, called once Check has allowed the line, draws it and decides who moves
 * next.
 */
#include "game.h"

#include <algorithm>

namespace Tessellon::Server {

Game::Game(int32_t size) : _board(size) {}

MoveRefusal Game::Check(int32_t player, int32_t a, int32_t b) const {
  if (Over()) return MoveRefusal::Over;
  if (player != _next) return MoveRefusal::NotYourTurn;
  const int32_t dots = Size() * Size();
  // Tested before the lookup below, so that it sees dots of the board alone: 0 to 15 for size 4.
  if (a < 0 || b < 0 || a >= dots || b >= dots || a == b) return MoveRefusal::BadLine;
  const int32_t low = std::min(a, b);
  const int32_t high = std::max(a, b);
  // Cells of pairs that no line joins hold the default segment, whose end dot is 0.
  const auto& segment = _board.Segments().At(low, high);
  if (segment.StartPoint() != low || segment.EndPoint() != high) return MoveRefusal::BadLine;
  if (!_board.TruthTable().IsTrue(low, high)) return MoveRefusal::LineTaken;
  return MoveRefusal::None;
}

std::vector<int32_t> Game::Draw(int32_t a, int32_t b) {
  const int32_t low = std::min(a, b);
  const int32_t high = std::max(a, b);
  const auto completed = _board.DrawSegment(_board.Segments().At(low, high), _next);
  _lines.push_back({_next, a, b});
  std::vector<int32_t> boxes;
  for (const auto& square : completed) boxes.push_back(square.Index());
  // 3 - _next swaps 1 and 2; a completed box keeps the turn.
  if (boxes.empty()) _next = 3 - _next;
  return boxes;
}

}  // namespace Tessellon::Server
