#pragma once
#include <cstdint>

#include "online/guid.h"

namespace Corvanta::Tessellon::SharedModel {

// One move of a match: a line between two dots, numbered as the board numbers
// its dots (row by row), by player 1 or 2.
class MatchMovement {
 public:
  const Guid& MatchId() const noexcept { return _matchId; }
  void SetMatchId(const Guid& value) { _matchId = value; }

  int32_t Player() const noexcept { return _player; }
  void SetPlayer(int32_t value) { _player = value; }

  int32_t StartPoint() const noexcept { return _startPoint; }
  void SetStartPoint(int32_t value) { _startPoint = value; }

  int32_t EndPoint() const noexcept { return _endPoint; }
  void SetEndPoint(int32_t value) { _endPoint = value; }

 private:
  Guid _matchId;
  int32_t _player = 0;
  int32_t _startPoint = 0;
  int32_t _endPoint = 0;
};

}  // namespace Corvanta::Tessellon::SharedModel
