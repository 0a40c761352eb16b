/*
 * Carries who moved last, who moves next and both scores, next to an optional reference to the
 * move itself; the setters store values without checking them against each other.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "online/match_movement.h"

namespace Corvanta::Tessellon::SharedModel {

// The state of a match after a move. The move is a shared reference that may
// be none.
class MatchUpdated {
 public:
  // May hold none, so test it before use. The reference follows a later SetLastMovement.
  const std::shared_ptr<MatchMovement>& LastMovement() const noexcept { return _lastMovement; }
  void SetLastMovement(std::shared_ptr<MatchMovement> value) { _lastMovement = std::move(value); }

  // Stored apart from the move's own player; setting one does not update the other.
  int32_t LastMovementPlayer() const noexcept { return _lastMovementPlayer; }
  void SetLastMovementPlayer(int32_t value) { _lastMovementPlayer = value; }

  int32_t NextMovementPlayer() const noexcept { return _nextMovementPlayer; }
  void SetNextMovementPlayer(int32_t value) { _nextMovementPlayer = value; }

  int32_t Score1() const noexcept { return _score1; }
  void SetScore1(int32_t value) { _score1 = value; }

  int32_t Score2() const noexcept { return _score2; }
  void SetScore2(int32_t value) { _score2 = value; }

 private:
  std::shared_ptr<MatchMovement> _lastMovement;
  // 0 until set, which is neither player.
  int32_t _lastMovementPlayer = 0;
  int32_t _nextMovementPlayer = 0;
  int32_t _score1 = 0;
  int32_t _score2 = 0;
};

}  // namespace Corvanta::Tessellon::SharedModel
