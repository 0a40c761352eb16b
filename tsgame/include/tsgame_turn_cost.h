// What one turn of a game cost its player against best play, from the values around it: shared
// by the engine's review (tsgame's analysis) and the game's coach, so both judge a turn alike.
// Header only, C++20; no link with the engine needed.
#ifndef TSGAME_TURN_COST_H
#define TSGAME_TURN_COST_H

#include <algorithm>

namespace TsGame {

// A value known to lie in [low, high] (low == high: exact), as both sides keep their bounds.
template <class Range>
concept ValueBounds = requires(Range range) {
  range.low;
  range.high;
};

// The boxes a turn gave up: `before` is the position's value for the turn's player before it,
// `won` the boxes the turn completed, `after` the value of the position it left for the other
// player (0 when the board is full). The turn achieved won - after, so it cost
// before - (won - after): bounds of that from the bounds of the two values, never below 0 (no
// turn beats best play).
template <ValueBounds Range>
constexpr Range TurnCost(const Range& before, decltype(Range{}.low) won, const Range& after) {
  Range cost{};
  cost.low = std::max<decltype(cost.low)>(0, before.low - won + after.low);
  cost.high = std::max<decltype(cost.high)>(0, before.high - won + after.high);
  return cost;
}

}  // namespace TsGame

#endif  // TSGAME_TURN_COST_H
