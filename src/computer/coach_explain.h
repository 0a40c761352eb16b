#pragma once
// Why a turn of a recorded game was good or bad, in the terms players use: what it handed over
// at its end (a box or two, a chain or a loop of boxes), whether it declined boxes to keep
// control, and whether it gave control away (the player in control makes the other open the
// long chains). The shape of the board comes from the record alone; who is in control comes
// from the engine (CoachAnalysis), asked of the positions around the turn.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/game_record.h"

namespace Corvanta::Tessellon::Minimax {

struct TurnStory {
  enum class Handed {
    Nothing,  // the turn left no box to take
    Boxes,    // one box, or two opened in their middle: the other player just takes them
    Chain,    // a chain of boxes whose last two the other player may decline
    Loop,     // a loop of boxes, the last four of which may be declined
  };
  Handed handed = Handed::Nothing;
  int32_t handedBoxes = 0;  // the boxes the other player can take now
  // The turn left boxes it could have taken (the last two of a chain, four of a loop), so the
  // other player must take them and move again: the double-cross handout.
  bool declined = false;
  // The boxes the turn took of a handout whose last two (four of a loop) it could have handed
  // back instead, keeping control: 0 when it had no such choice, or took it.
  int32_t tookAll = 0;
  // Whether the turn's player was in control before it and after it; empty when not known.
  std::optional<bool> controlBefore;
  std::optional<bool> controlAfter;

  // In control before, no longer after: the player must now open the long chains.
  bool GaveAwayControl() const { return controlBefore == true && controlAfter == false; }
};

// The story of turn `turnIndex` of `record`. `moverInControlBefore` is the engine's answer for
// the position before the turn (its mover: the turn's player), `moverInControlAfter` the one for
// the position after it (its mover: the other player); either may be unknown. After the last
// turn nothing is left to control.
TurnStory ExplainTurn(const Model::GameRecord& record, size_t turnIndex,
                      std::optional<bool> moverInControlBefore,
                      std::optional<bool> moverInControlAfter);

}  // namespace Corvanta::Tessellon::Minimax
