#pragma once
#include <cstdint>

namespace Corvanta::Tessellon::SharedModel {

// How a match ended. Any other value is accepted and simply has no wording.
namespace WinReason {
inline constexpr int32_t kScore = 1;  // with Winner 0: a draw by score
inline constexpr int32_t kDisconnection = 2;
inline constexpr int32_t kResignation = 3;
inline constexpr int32_t kTimeout = 4;
}  // namespace WinReason

// The end of a match. Winner is 0 for a draw, else the winning player's
// number (1: PlayerOne of the match, 2: PlayerTwo). The deltas are signed.
class GameOver {
 public:
  int32_t Winner() const noexcept { return _winner; }
  void SetWinner(int32_t value) { _winner = value; }

  int32_t WinReason() const noexcept { return _winReason; }
  void SetWinReason(int32_t value) { _winReason = value; }

  int32_t Player1Score() const noexcept { return _player1Score; }
  void SetPlayer1Score(int32_t value) { _player1Score = value; }

  int32_t Player2Score() const noexcept { return _player2Score; }
  void SetPlayer2Score(int32_t value) { _player2Score = value; }

  int32_t Player1Rating() const noexcept { return _player1Rating; }
  void SetPlayer1Rating(int32_t value) { _player1Rating = value; }

  int32_t Player2Rating() const noexcept { return _player2Rating; }
  void SetPlayer2Rating(int32_t value) { _player2Rating = value; }

  int32_t Player1RatingDelta() const noexcept { return _player1RatingDelta; }
  void SetPlayer1RatingDelta(int32_t value) { _player1RatingDelta = value; }

  int32_t Player2RatingDelta() const noexcept { return _player2RatingDelta; }
  void SetPlayer2RatingDelta(int32_t value) { _player2RatingDelta = value; }

 private:
  int32_t _winner = 0;
  int32_t _winReason = 0;
  int32_t _player1Score = 0;
  int32_t _player2Score = 0;
  int32_t _player1Rating = 0;
  int32_t _player2Rating = 0;
  int32_t _player1RatingDelta = 0;
  int32_t _player2RatingDelta = 0;
};

}  // namespace Corvanta::Tessellon::SharedModel
