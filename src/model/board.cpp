/*
 * Builds the full grid and plays segments on it. Dots are numbered row by row, so on a board of
 * side n the dot p is joined to p + 1 in its own row and to p + n in the next. InitializeBoard
 * fills the truth table, the segment matrix and both box lists; DrawSegment then strikes sides off
 * the open boxes and hands finished ones to the caller. Comparison and hash look only at the open
 * boxes and the scores.
 */
#include "model/board.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {

namespace {

// Called while _size, the first member, is initialised, so a bad side is refused before the table
// and the matrix are sized from it.
int32_t CheckedSide(int32_t size) {
  if (size < 1) {
    throw ArgumentOutOfRangeError("size", "A board needs a side of at least 1.");
  }
  return size;
}

}  // namespace

Board::Board(int32_t size)
    : _size(CheckedSide(size)), _truthTable(size), _segments(size * size, size * size, Segment{}) {
  InitializeBoard();
}

Board::Board(const Model::TruthTable& table, int32_t score1, int32_t score2)
    : Board(table.Length()) {
  const int32_t dots = _size * _size;
  for (int32_t a = 0; a < dots; ++a) {
    for (int32_t b = 0; b < dots; ++b) {
      // Drawing (a, b) clears (b, a) too, so each segment is drawn once.
      if (!table.IsTrue(a, b) && _truthTable.IsTrue(a, b)) {
        DrawSegment(Segment(a, b, SegmentDirection::Horizontal, 0, 0), 1);
      }
    }
  }
  // The loop drew everything for player 1, so the scores it counted mean nothing and are replaced.
  _player1Score = score1;
  _player2Score = score2;
}

void Board::InitializeBoard() {
  const int32_t n = _size;
  const int32_t boxes = (n - 1) * (n - 1);
  _squares.reserve(static_cast<std::size_t>(boxes));
  _initialSquares.reserve(static_cast<std::size_t>(boxes));
  // With a side of 1 there are no boxes, so the loop body never divides by n - 1 = 0. On a side of
  // 4, box 5 gives r = 1, k = 1 and p = 5, with the sides 5-6, 9-10, 5-9 and 6-10.
  for (int32_t i = 1; i <= boxes; ++i) {
    const int32_t r = (i - 1) / (n - 1);
    const int32_t k = (i - 1) % (n - 1);
    const int32_t p = r * n + k;
    const std::array<Segment, 4> sides = {
        Segment(p, p + 1, SegmentDirection::Horizontal, k + 1, r),              // dot row r
        Segment(p + n, p + n + 1, SegmentDirection::Horizontal, k + 1, r + 1),  // dot row r+1
        Segment(p, p + n, SegmentDirection::Vertical, k, r + 1),                // dot column k
        Segment(p + 1, p + n + 1, SegmentDirection::Vertical, k + 1, r + 1),    // dot column k+1
    };
    for (const Segment& side : sides) _truthTable.MakeTrue(side.StartPoint(), side.EndPoint());
    // A side shared by two boxes is stored twice with the same value.
    for (const Segment& side : sides) _segments.Set(side.StartPoint(), side.EndPoint(), side);
    // The two lists never share a box.
    _squares.emplace_back(i, std::vector<Segment>(sides.begin(), sides.end()));
    _initialSquares.emplace_back(i, std::vector<Segment>(sides.begin(), sides.end()));
  }
}

std::vector<Square> Board::DrawSegment(const Segment& segment, int32_t player) {
  std::vector<Square> completed;
  for (auto box = _squares.begin(); box != _squares.end();) {
    box->DrawSegment(segment);
    // The iterator moves on only when the box stays, since erase already returns the next one.
    if (box->segmentsCount() != 0) {
      ++box;
      continue;
    }
    if (player == 1) {
      ++_player1Score;
    } else {
      ++_player2Score;
    }
    // The box must be moved out before erase destroys its slot.
    completed.push_back(std::move(*box));
    box = _squares.erase(box);
  }
  _truthTable.MakeFalse(segment.StartPoint(), segment.EndPoint());
  ++_movement;
  return completed;
}

bool Board::Equals(const Board* other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  if (_player1Score != other->_player1Score || _player2Score != other->_player2Score) return false;
  if (_squares.size() != other->_squares.size()) return false;
  // The order of the boxes does not matter. With equal counts and no box listed twice, finding
  // each of theirs among ours is enough.
  return std::all_of(other->_squares.begin(), other->_squares.end(), [this](const Square& theirs) {
    return std::any_of(_squares.begin(), _squares.end(),
                       [&theirs](const Square& ours) { return ours.Equals(&theirs); });
  });
}

int32_t Board::GetHashCode() const noexcept {
  // Wrap-around arithmetic, done unsigned and cast back.
  uint32_t boxes = 0;
  // A plain sum does not depend on the order of the boxes, which matches Equals.
  for (const Square& box : _squares) boxes += static_cast<uint32_t>(box.GetHashCode());
  uint32_t hash = 17;
  hash = hash * 31u + boxes;
  hash = hash * 31u + static_cast<uint32_t>(_player1Score);
  hash = hash * 31u + static_cast<uint32_t>(_player2Score);
  return static_cast<int32_t>(hash);
}

}  // namespace Corvanta::Tessellon::Model
