#pragma once
// The computer's side of a game against the computer: the computer opponent that knows the
// game, and the computer's turn as a timed sequence. It is the board scene's only user of the
// opponent for play: it tells it the human's lines, asks it for a turn, waits for it without
// blocking the main thread, and hands each chosen line to the board through its host. Main
// thread only; the search's thread touches nothing of the scene.
#include <cstdint>
#include <memory>

#include "model/board.h"
#include "model/game_record.h"
#include "model/segment.h"
#include "platform/sequence.h"

namespace Corvanta::Tessellon {

namespace Minimax {
class ComputerOpponent;
}

class ComputerTurn {
 public:
  // What the computer's turn does to the board: each line it chose, then the end of the turn.
  class Host {
   public:
    // The board as it stands, where the engine's lines are looked up.
    virtual const Model::Board* Position() const = 0;
    virtual void PlayComputerLine(const Model::Segment& segment) = 0;
    virtual void EndComputerTurn() = 0;

   protected:
    ~Host() = default;
  };

  ComputerTurn();
  ~ComputerTurn();
  ComputerTurn(const ComputerTurn&) = delete;
  ComputerTurn& operator=(const ComputerTurn&) = delete;

  // A new engine on an empty board of side `size`, at `level` with `seconds` a turn.
  void NewGame(int32_t size, int32_t level, int32_t seconds);
  // A new engine that knows the first `lineCount` lines of `record`.
  void ResumeAt(const Model::GameRecord& record, size_t lineCount, int32_t level, int32_t seconds);
  bool HasEngine() const { return _opponent != nullptr; }
  // Tells the engine a line the human drew.
  void TellLine(const Model::Segment& segment);

  // The computer's turn: searches for at most the stored AI time, then plays the chosen lines
  // on the host's board half a second apart and ends the turn. Without an engine it ends the
  // turn at once. The host must outlive the sequence.
  Platform::Sequence Play(Host& host);
  bool IsPlaying() const { return _isAIPlaying; }
  // Gives up a running search (the board is left): its answer is never played.
  void Abandon();

  const Minimax::ComputerOpponent* Engine() const { return _opponent.get(); }

 private:
  std::unique_ptr<Minimax::ComputerOpponent> _opponent;
  bool _isAIPlaying = false;
};

}  // namespace Corvanta::Tessellon
