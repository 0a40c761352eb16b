// The chain battle: the impartial game under the score. Scores and taken boxes are left aside; the
// lines are the same, a box completed still obliges another line, and a player who cannot move
// loses (so whoever completes the last box loses). In that game a loony line, one after which the
// receiver may either take every box handed over and move on or decline the last two (four of a
// loop) and make the giver move on in the very same position, loses for whoever draws it: the
// receiver picks the answer that wins. So the player who must make the first loony line loses, and
// the winner is the player who will be in control when the long chains and loops are opened.
//
// Its positions have nim-values: 0 when the side to move loses. The solver values a position with
// no box to take by
//   - its options: a safe line (no box gets a third side), and a line that hands over boxes the
//     receiver cannot decline (a single box, a pair opened in its middle), after the receiver has
//     taken them (the receiver then moves); loony lines are no options. A position whose every
//     line is loony, or the full board, is worth 0.
//   - its parts: boxes joined by undrawn lines form parts that share no box and no line (the border
//     joins nothing); a position's value is the exclusive or of its parts' values, and each part is
//     valued alone (the other parts' lines drawn) and kept in a table by its shape (battle_key.h).
// Every claim here is checked in the tests against an exhaustive reference of that game played
// beside a nim heap (the heap's size that makes the sum lost for the mover is the nim-value).
//
// One solver per thread; its table is its own and keeps growing values across calls.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "battle_key.h"
#include "geometry.h"
#include "rules.h"

namespace TsGame {

// What drawing a line does in the battle, in a position with no box to take.
enum class BattleLine { kSafe, kSacrifice, kLoony };
// The kind of `line` (undrawn); for a safe line or a sacrifice, *after receives the position once
// it is drawn and the receiver has taken what it hands over (the receiver then moves).
BattleLine ClassifyBattleLine(const Geometry& geometry, const Sides& sides, Position position,
                              int line, Position* after);

class ChainBattle {
 public:
  static constexpr int kUnknown = -1;
  static constexpr uint64_t kNoBudget = std::numeric_limits<uint64_t>::max();
  // A table of 2^tableBits entries of 16 bytes.
  explicit ChainBattle(const Geometry& geometry, int tableBits = 20);

  // The nim-value of `position`, which must have no box with three sides drawn, for the side to
  // move; kUnknown once more than `budget` parts not in the table have been valued (what was
  // finished by then stays in the table, so a later call goes on from there).
  int Value(Position position, uint64_t budget = kNoBudget);

  // Whether the side to move wins the battle (1) or loses it (0), for a position as above, or
  // kUnknown past the budget: the value's being 0 or not, found by trying options until one is
  // lost for the other side, which is far cheaper than the value where the board is one part.
  int Wins(Position position, uint64_t budget = kNoBudget);

  // Parts valued so far (one node each).
  uint64_t Nodes() const { return _nodes; }
  const Geometry& Board() const { return _geometry; }

 private:
  // The parts of `position`, each as a position with the other parts' lines drawn; their count
  // (at most one per unfinished box: 28 at most on the boards supported).
  int Parts(Position position, std::array<Position, 32>& parts) const;
  int ValueOfParts(Position position);
  int ValueOfPart(Position part);
  bool WinsParts(Position position);
  bool WinsPart(Position part);
  // What the table tells of the position without searching: Wins's answer, or kUnknown.
  int KnownWins(Position position) const;
  // The part's key: its shape (battle_key.h) as the board's symmetries put it first.
  BattleKey KeyOf(Position part) const;
  int Lookup(const BattleKey& key) const;  // the entry's code (see chain_battle.cpp), 0: none
  void Store(const BattleKey& key, int code);

  // The key, its second half's top four bits holding a code (0: empty).
  struct Entry {
    uint64_t first = 0, second = 0;
  };
  const Geometry& _geometry;
  std::vector<Entry> _table;
  uint64_t _mask;
  uint64_t _nodes = 0;
  uint64_t _limit = kNoBudget;
  bool _aborted = false;
};

}  // namespace TsGame
