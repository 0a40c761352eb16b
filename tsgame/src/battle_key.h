// The key of a part of a chain-battle position by its shape as coins and strings: boxes are coins,
// undrawn lines strings between two coins or between a coin and the ground (the border). Coins
// with three or four strings are the part's joints; the coins with two strings make chains between
// joints (or the ground), and a chain's shape on the board does not matter, only its ends and its
// length. Nor does the length of a long one (three coins or more): every string of it is loony, so
// none is ever drawn in the battle, and a chain joined to it through a joint that loses a string is
// long too. So chains are kept as 0 (a string between joints), 1, 2 or 3 and more coins.
//
// The key describes that graph whole: its joints numbered in the order of their boxes, each with
// the sorted list of its chains' far ends and lengths. Parts with one key are the same graph, so
// the battle gives them one value; parts that differ on the board only in where their long chains
// run, or where they stand, share it. It is kept as two 64-bit hashes of that description.
#pragma once

#include <cstdint>

#include "geometry.h"

namespace TsGame {

struct BattleKey {
  uint64_t first = 0, second = 0;
  bool operator==(const BattleKey&) const = default;
};

// The key of `part`: a position with no box with three sides drawn whose undrawn lines join all
// its unfinished boxes into one piece (as ChainBattle's parts are).
BattleKey ShapeKey(const Geometry& geometry, Position part);

}  // namespace TsGame
