#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "online/guid.h"
#include "online/user.h"

namespace Corvanta::Tessellon::SharedModel {

// The news that a match was made. The players are shared references, each of
// which may be none.
class MatchCreated {
 public:
  const Guid& MatchId() const noexcept { return _matchId; }
  void SetMatchId(const Guid& value) { _matchId = value; }

  // Plays as player 1.
  const std::shared_ptr<User>& PlayerOne() const noexcept { return _playerOne; }
  void SetPlayerOne(std::shared_ptr<User> value) { _playerOne = std::move(value); }

  // Plays as player 2.
  const std::shared_ptr<User>& PlayerTwo() const noexcept { return _playerTwo; }
  void SetPlayerTwo(std::shared_ptr<User> value) { _playerTwo = std::move(value); }

  int32_t BoardSize() const noexcept { return _boardSize; }
  void SetBoardSize(int32_t value) { _boardSize = value; }

 private:
  Guid _matchId;
  std::shared_ptr<User> _playerOne;
  std::shared_ptr<User> _playerTwo;
  int32_t _boardSize = 0;
};

}  // namespace Corvanta::Tessellon::SharedModel
