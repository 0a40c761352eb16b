// Questions a player asks of a position or of a whole game: what every open line is worth, and
// what each turn of a recorded game cost. Built on exact zero-window tests of the search, so a
// value is either proven or given as the bounds proven so far: nothing is guessed.
//
// Threads: as the search (one thread analyses; Searcher::Stop from another ends it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chain_battle.h"
#include "geometry.h"
#include "search.h"

namespace TsGame {

// The value lies in [low, high]; low == high is exact.
struct Bounds {
  int low = 0;
  int high = 0;
  bool Exact() const { return low == high; }
};

struct LineValue {
  int line = -1;
  Bounds value;  // net boxes the mover still wins by drawing the line first, then playing best
};

// Every open line of `position`, in index order, valued for the side to move. Lines are searched
// in turns, one zero-window test each, until every value is exact, `deadline` passes or the
// searcher is stopped; a line whose value nothing was learnt of gets [-remaining, +remaining]
// (remaining: the boxes not yet complete). Lines that lead to positions equal under the board's
// symmetries and border groups are searched once. Empty on a full board.
std::vector<LineValue> AnalyseLines(Searcher& searcher, const Geometry& geometry, Position position,
                                    Clock::time_point deadline);

// Whether the side to move of `position` is in control: it can make the other side draw the first
// line that hands over a long chain or a loop (it wins the chain battle, see chain_battle.h). With
// boxes to take, the mover takes them all and then moves, unless it can decline some of them (a
// long chain or a loop, or a pair opened at its end, was handed over): then it is in control
// whatever follows. Empty when the battle was not decided by `deadline`.
std::optional<bool> MoverInControl(ChainBattle& battle, Position position,
                                   Clock::time_point deadline);

// The position's own value from its lines' values: the best of them.
Bounds PositionValue(const std::vector<LineValue>& lines);
// A line proven best (its lowest value reaches every other line's highest), or -1.
int ProvenBest(const std::vector<LineValue>& lines);

// A game record: one turn a line, the player number (1 or 2) and then the turn's lines in playing
// order in the position text form; blank lines and lines starting with '#' are ignored. Every
// line of a turn but the last completes a box, the last none unless it fills the board, and the
// players alternate.
struct RecordedTurn {
  int player = 0;
  std::vector<int> lines;
  int lineNumber = 0;  // in the record's text
};
// The turns, or an empty optional with "line N: reason" in *error.
std::optional<std::vector<RecordedTurn>> ParseGameRecord(const Geometry& geometry,
                                                         std::string_view text,
                                                         std::string* error = nullptr);

struct TurnReview {
  Bounds before;  // the value of the position before the turn, for the player to move
  int best = -1;  // a line proven best there, or -1
  Bounds cost;    // boxes the turn lost against best play (0 when it was best)
};
// One review per turn. The positions are analysed from the last to the first, each for at most
// `perPosition`, so the table filled near the end serves the earlier, harder positions.
std::vector<TurnReview> ReviewGame(Searcher& searcher, const Geometry& geometry,
                                   const std::vector<RecordedTurn>& turns,
                                   Clock::duration perPosition);

}  // namespace TsGame
