// What the rules say about one position: sides drawn per box, which lines complete boxes, the
// capture the search may take without branching, the lines worth trying, and whether the board
// has fallen apart into plain chains and loops. Every reduction here is one that loses nothing;
// each is checked against an exhaustive search in the tests.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace TsGame {

struct Sides {
  uint64_t three = 0;      // boxes with three sides drawn
  uint64_t two = 0;        // boxes with exactly two sides drawn
  uint64_t four = 0;       // finished boxes
  uint64_t twoOrMore = 0;  // boxes with two or more sides drawn
  int complete = 0;        // finished boxes, counted
  Sides(const Geometry& geometry, Position position);
  bool Is(uint64_t set, int box) const { return box != kNoBox && (set >> box & 1); }
  // The sides once `line`, undrawn, is drawn too: one more side for each box it bounds.
  void Add(const Geometry& geometry, int line);
  // The same for a set of undrawn lines.
  void AddAll(const Geometry& geometry, Position lines);

 private:
  // Sides per box in binary: bit 0 and bit 1 (bit 2 is `four`).
  uint64_t _bit0 = 0, _bit1 = 0;
  // One more side for each box of `boxes`, added bit-sliced.
  void CountSide(uint64_t boxes);
  void Derive();
};

// Boxes that drawing `line` completes (0, 1 or 2); the line must be undrawn.
int Completes(const Geometry& geometry, const Sides& sides, int line);
int Completes(const Geometry& geometry, Position position, int line);
int CompletedBoxes(const Geometry& geometry, Position position);

// A value, mine less theirs of the boxes left, has the parity of the boxes left (they add up to
// that): a bound of the other parity rounds to the next value that can occur.
inline int RoundUp(int value, int remaining) {
  return value + ((value - remaining) & 1);
}
inline int RoundDown(int value, int remaining) {
  return value - ((value - remaining) & 1);
}

// Takes every box that can be taken, one after another, drawing its line into `position`; the
// boxes taken.
int TakeEveryBox(const Geometry& geometry, Position& position);

// A line that takes a box with three sides drawn and gives nothing new away: the box on the other
// side of it is the border, or has not exactly two sides drawn. Taking it at once is never worse
// than any other move. -1 when there is none.
int ForcedCapture(const Geometry& geometry, const Sides& sides, Position position);
// Any line that completes a box, or -1.
int AnyCapture(const Geometry& geometry, const Sides& sides, Position position);

// The lines the search must try, in a sensible order (captures, the double-dealing reply,
// safe lines centre first, then lines that give boxes away; without `orderGiveaways` these are
// left pending for OrderGiveaways). With a box to take, only captures
// and the one line that declines the last two boxes can be best: any other line is beaten by
// taking first; declining is left out too where it hands over a pair before a run of two or more
// (taking is then better). Of lines that join the same box to the border only one is kept.
struct MoveList {
  std::array<int8_t, 64> lines{};
  int size = 0;
  int quietEnd = 0;  // captures and safe lines come before this index, lines giving boxes after
  // The bound of each line from the index OrderGiveaways started at, once it has run (see
  // kNoBound).
  std::array<int16_t, 64> bounds;
  // For the same lines, the undrawn lines of the boxes the line hands over (0 when it hands over
  // none): drawn, they give the position after the receiver has taken every one of them.
  std::array<Position, 64> handed;
  // Lines that give boxes away, not listed yet: OrderGiveaways lists them.
  Position pending = 0;
  void Add(int line) { lines[size++] = static_cast<int8_t>(line); }
};
void CandidateMoves(const Geometry& geometry, const Sides& sides, Position position,
                    MoveList& moves, bool orderGiveaways = true);
// Lists the pending lines and moves [from, size), lines that give boxes away, the fewest boxes
// first, and fills their bounds (the search does it only when it gets that far).
void OrderGiveaways(const Geometry& geometry, const Sides& sides, Position position,
                    MoveList& moves, int from);

// The bound of a line that gives boxes away (MoveList::bounds) when nothing better than the
// board's size is known of it: the receiver has nothing to decline.
inline constexpr int kNoBound = 1000;
// Such a line hands boxes over in a row. When the last two of them (or four of a loop) can be
// declined, the receiver gets the better of taking all and moving next, or declining and letting
// the giver move next in the very same position: at least all but two (four), whatever follows,
// so the line is worth at most -(boxes - 2) (-(boxes - 4)). Taking every box handed over is one
// of the receiver's choices, so the line is worth at most -(boxes + value after taking them all);
// with nothing to decline that is the only sensible choice and the line is worth exactly that.

// A line is safe when neither of its boxes gets a third side.
bool IsSafe(const Geometry& geometry, const Sides& sides, int line);

// The neighbours of boxes across undrawn lines, for a whole set of boxes at once (the border is
// no box: boxes that only share it are not neighbours).
class Openings {
 public:
  Openings(const Geometry& geometry, Position position);
  // The boxes joined to some box of `boxes` by an undrawn line.
  uint64_t Neighbours(uint64_t boxes) const {
    const uint64_t rightward = (boxes & _toRight) << 1, leftward = (boxes >> 1) & _toRight;
    const uint64_t downward = (boxes & _below) << _stride, upward = (boxes >> _stride) & _below;
    return rightward | leftward | downward | upward;
  }

 private:
  int _stride;
  uint64_t _toRight;  // boxes whose right side is undrawn and joins a box
  uint64_t _below;    // boxes whose bottom is undrawn and joins a box
};

// The board is only chains (ending at the border) and loops when every unfinished box has exactly
// two sides drawn.
bool OnlyChainsAndLoops(const Geometry& geometry, const Sides& sides);
// The chains and loops of such a board, `two` its boxes with two sides: into `components`, chain
// lengths and, for loops, -length.
void ComponentsOf(const Geometry& geometry, Position position, uint64_t two,
                  std::vector<int>& components);
// OnlyChainsAndLoops, and then the board's chains and loops into `components`.
bool ChainsAndLoops(const Geometry& geometry, const Sides& sides, Position position,
                    std::vector<int>& components);

}  // namespace TsGame
