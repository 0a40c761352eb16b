// The judgement of a position where a depth-limited search stops, for the side to move. Before
// the board falls apart into chains and loops, games are decided by who will have to open the
// long chains, and the long-chain rule tells who gets control: the side to move does when
//     lines left - boxes left + long chains
// is odd (each turn but the last ends with a line that completes nothing; the player in control
// declines the last two boxes of every long chain but the last, and takes the last one).
//
// The judgement: the side to move takes every box it can; both sides then draw safe lines,
// centre first, until none is left, and the chains and loops left are valued exactly for whoever
// must open one. While the board still has many safe lines that one way of playing them out says
// little of who will open the chains, so the long chains already formed are counted and the side
// the rule favours gets a share of two boxes more.
#pragma once

#include <vector>

#include "chain_battle.h"
#include "chains.h"
#include "geometry.h"

namespace TsGame {

// Within the boxes left. `components` is scratch space.
int JudgeLeaf(const Geometry& geometry, Position position, ChainSolver& chains,
              std::vector<int>& components);

// The judgement with the chain battle deciding who gets control, where the position (after the side
// to move has taken what it can) has at most four safe lines left and the battle's solver tells
// its winner within `budget` parts; else as above.
// The play-out's board of chains and loops is then valued with the side to move there chosen so
// that the battle's winner is the one in control.
int JudgeLeaf(const Geometry& geometry, Position position, ChainSolver& chains, ChainBattle& battle,
              uint64_t budget, std::vector<int>& components);

// Runs of three or more boxes with exactly two sides drawn, joined through undrawn lines: the
// long chains as they stand.
int LongChains(const Geometry& geometry, Position position);

}  // namespace TsGame
