#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "model/matrix.h"
#include "model/segment.h"
#include "model/square.h"
#include "model/truth_table.h"

namespace Corvanta::Tessellon::Model {

// One game in memory: every segment of the grid, the free ones, the open boxes
// with the sides they still lack, and both scores. Players are 1 and 2.
//
// The accessors hand out the board's own objects, not copies: the board scene
// applies a move itself by clearing the truth table, drawing on the boxes of
// Squares(), removing completed ones and adding to the scores.
// Not thread-safe: the board model lives on the main thread.
class Board {
 public:
  // A new game on a board of side `size`: every segment free, every box open,
  // scores 0. A side of 1 has no box and no segment; a side below 1 raises
  // ArgumentOutOfRangeError naming "size".
  explicit Board(int32_t size);
  // The position in which exactly the segments free in `table` are free, on a
  // board of side table.Length(), with the given scores. Movement() counts the
  // segments drawn to reach it.
  Board(const Model::TruthTable& table, int32_t score1, int32_t score2);

  int32_t Size() const noexcept { return _size; }
  Model::TruthTable& TruthTable() noexcept { return _truthTable; }
  const Model::TruthTable& TruthTable() const noexcept { return _truthTable; }
  // Every box in index order with its four sides; drawing never changes it.
  const std::vector<Square>& InitialSquares() const noexcept { return _initialSquares; }
  // The open boxes in index order, each with the sides it still lacks.
  std::vector<Square>& Squares() noexcept { return _squares; }
  const std::vector<Square>& Squares() const noexcept { return _squares; }

  // Empty from construction; nothing in the game adds to it. The setter
  // replaces it whole and is meant for the model's own use.
  const std::vector<Segment>& LastMovement() const noexcept { return _lastMovement; }
  void SetLastMovement(std::vector<Segment> lastMovement) {
    _lastMovement = std::move(lastMovement);
  }

  int32_t Player1Score() const noexcept { return _player1Score; }
  void SetPlayer1Score(int32_t score) noexcept { _player1Score = score; }
  int32_t Player2Score() const noexcept { return _player2Score; }
  void SetPlayer2Score(int32_t score) noexcept { _player2Score = score; }

  // For adjacent dots a < b, cell [a, b] is the segment joining them; every
  // other cell is the default segment. Fixed after construction.
  const Matrix<Segment>& Segments() const noexcept { return _segments; }
  // Segments drawn through DrawSegment.
  int32_t Movement() const noexcept { return _movement; }

  // Draws `segment` for `player` (1 scores for player 1, any other number for
  // player 2) and returns the boxes it completed, in the order of Squares().
  // Only the two end dots matter. Nothing checks that the segment was free: a
  // segment already drawn, or not a side of any box, completes nothing but
  // still clears its cells and counts as a movement.
  std::vector<Square> DrawSegment(const Segment& segment, int32_t player);

  // An independent copy, including Segments() and Movement().
  Board Clone() const { return *this; }

  // Same scores and the same open boxes; the side, truth table, initial boxes,
  // last movement, segment matrix and movement count take no part.
  // No other board (nullptr) is unequal.
  bool Equals(const Board* other) const noexcept;
  // 506447 + 961·Σ + 31·Player1Score + Player2Score, with Σ the sum of the
  // open boxes' hashes, wrapping on overflow.
  int32_t GetHashCode() const noexcept;

  bool operator==(const Board& other) const noexcept { return Equals(&other); }

 private:
  void InitializeBoard();

  int32_t _size;
  Model::TruthTable _truthTable;
  std::vector<Square> _initialSquares;
  std::vector<Square> _squares;
  std::vector<Segment> _lastMovement;
  int32_t _player1Score = 0;
  int32_t _player2Score = 0;
  Matrix<Segment> _segments;
  int32_t _movement = 0;
};

}  // namespace Corvanta::Tessellon::Model
