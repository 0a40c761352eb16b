#pragma once
// The records of the player's finished games, in memory: for each board and level against the
// computer the wins, losses and draws, the wins in a row and the widest win; two-player games
// counted apart for each board (player 1's wins, player 2's wins, draws); the wins in a row
// against the computer on any board; and the most recent games, newest first, each with its
// whole record so that it can be reviewed again. Plain data, no thread of its own.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "model/game_record.h"

namespace Corvanta::Tessellon::Records {

// The levels the computer plays at (the stored AI level), and the nearest of them to `level`.
inline constexpr int32_t kLevels[] = {2, 10, 20};
int32_t NearestLevel(int32_t level);

// One finished game as the records keep it.
struct FinishedGame {
  GameMode mode = GameMode::SinglePlayer;  // SinglePlayer or Multiplayer
  int32_t aiLevel = 0;                     // one of kLevels against the computer; 0 for two players
  int32_t aiPlayer = -1;                   // the computer's number; -1 for two players
  int64_t finishedAt = 0;                  // seconds since 1970-01-01 UTC
  // The names the two players gave (empty: none given); two-player games only.
  std::string player1Name;
  std::string player2Name;
  Model::GameRecord record{5};  // every line, to the last

  int32_t BoardSize() const { return record.BoardSize(); }
  bool operator==(const FinishedGame&) const = default;
};

enum class Outcome { Won, Lost, Drawn };
// Against the computer, the game as the player saw it; between two players, as player 1 saw it.
Outcome OutcomeOf(const FinishedGame& game);
// The winner's lead in boxes (0 for a draw).
int32_t MarginOf(const FinishedGame& game);

// Whose games a tally counts: a board and a level against the computer (level one of kLevels),
// or a board between two players (level 0).
struct TallyKey {
  GameMode mode = GameMode::SinglePlayer;
  int32_t boardSize = 5;
  int32_t aiLevel = 0;
  auto operator<=>(const TallyKey&) const = default;
};
TallyKey KeyOf(const FinishedGame& game);

struct Tally {
  // Against the computer the player's wins and losses; between two players player 1's wins
  // (`wins`) and player 2's (`losses`).
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t draws = 0;
  // Wins in a row, now and at best (against the computer; a loss or a draw ends a run).
  int32_t streak = 0;
  int32_t bestStreak = 0;
  // The widest win in boxes (either player's, between two players); 0 before the first win.
  int32_t bestMargin = 0;

  int64_t Games() const { return int64_t{wins} + losses + draws; }
  bool operator==(const Tally&) const = default;
};

class GameRecords {
 public:
  // The recent games kept: older ones drop off the end of the list.
  static constexpr std::size_t kMaxRecentGames = 20;

  // Counts `game` (a finished game of SinglePlayer or Multiplayer mode) and puts it first in the
  // recent games. Counts stop at the largest 32-bit value rather than wrap.
  void Add(FinishedGame game);

  const std::map<TallyKey, Tally>& Tallies() const { return _tallies; }
  // The tally of `key` (all zero when no such game was played).
  Tally TallyOf(const TallyKey& key) const;
  // Wins in a row against the computer on any board and level, now and at best.
  int32_t Streak() const { return _streak; }
  int32_t BestStreak() const { return _bestStreak; }
  // Newest first, at most kMaxRecentGames.
  const std::vector<FinishedGame>& Recent() const { return _recent; }
  bool Empty() const { return _tallies.empty() && _recent.empty(); }

  // For the file's reader: the parts as the file holds them.
  void SetTally(const TallyKey& key, const Tally& tally) { _tallies[key] = tally; }
  void SetStreak(int32_t streak, int32_t best) {
    _streak = streak;
    _bestStreak = best;
  }
  // Adds `game` at the end of the recent games (oldest last), without counting it; false when
  // the list is full.
  bool AppendRecent(FinishedGame game);

  bool operator==(const GameRecords&) const = default;

 private:
  std::map<TallyKey, Tally> _tallies;
  int32_t _streak = 0;
  int32_t _bestStreak = 0;
  std::vector<FinishedGame> _recent;
};

}  // namespace Corvanta::Tessellon::Records
