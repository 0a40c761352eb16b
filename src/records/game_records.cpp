/*
 * Turns finished games into running totals. Add derives a key, an outcome and a margin from the
 * game, updates the tally under that key and, against the computer, the overall streak, then puts
 * the game at the front of the recent list. The outcome and margin both rest on Scores, which
 * settles whose side the game is seen from.
 */
#include "records/game_records.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Corvanta::Tessellon::Records {

namespace {

void Increment(int32_t& count) {
  if (count < std::numeric_limits<int32_t>::max()) ++count;
}

// The scores as the records read them: the player's first against the computer, player 1's
// first between two players.
std::pair<int32_t, int32_t> Scores(const FinishedGame& game) {
  const int32_t first = game.record.Player1Score();
  const int32_t second = game.record.Player2Score();
  // With the computer as player 1, a record of 10 to 15 reads as 15 to 10, a win for the player.
  if (game.mode == GameMode::SinglePlayer && game.aiPlayer == 1) return {second, first};
  return {first, second};
}

}  // namespace

int32_t NearestLevel(int32_t level) {
  int32_t nearest = kLevels[0];
  for (int32_t offered : kLevels)
    if (std::abs(int64_t{offered} - level) < std::abs(int64_t{nearest} - level)) nearest = offered;
  return nearest;
}

Outcome OutcomeOf(const FinishedGame& game) {
  const auto [mine, theirs] = Scores(game);
  if (mine > theirs) return Outcome::Won;
  if (mine < theirs) return Outcome::Lost;
  return Outcome::Drawn;
}

int32_t MarginOf(const FinishedGame& game) {
  const auto [mine, theirs] = Scores(game);
  return std::abs(mine - theirs);
}

TallyKey KeyOf(const FinishedGame& game) {
  if (game.mode == GameMode::SinglePlayer)
    return {GameMode::SinglePlayer, game.BoardSize(), NearestLevel(game.aiLevel)};
  return {GameMode::Multiplayer, game.BoardSize(), 0};
}

Tally GameRecords::TallyOf(const TallyKey& key) const {
  const auto found = _tallies.find(key);
  return found == _tallies.end() ? Tally{} : found->second;
}

void GameRecords::Add(FinishedGame game) {
  const bool computer = game.mode == GameMode::SinglePlayer;
  Tally& tally = _tallies[KeyOf(game)];
  const Outcome outcome = OutcomeOf(game);
  // Key, outcome and margin are all taken before the game is moved into the recent list below.
  const int32_t margin = MarginOf(game);
  switch (outcome) {
    case Outcome::Won:
      Increment(tally.wins);
      break;
    case Outcome::Lost:
      Increment(tally.losses);
      break;
    case Outcome::Drawn:
      Increment(tally.draws);
      break;
  }
  // The player's widest win against the computer; either player's between two.
  if (outcome == Outcome::Won || (!computer && outcome == Outcome::Lost))
    tally.bestMargin = std::max(tally.bestMargin, margin);
  if (computer) {
    if (outcome == Outcome::Won) {
      Increment(tally.streak);
      Increment(_streak);
    } else {
      // A draw ends the run just as a loss does; the best values below keep what was reached.
      tally.streak = 0;
      _streak = 0;
    }
    tally.bestStreak = std::max(tally.bestStreak, tally.streak);
    _bestStreak = std::max(_bestStreak, _streak);
  }
  _recent.insert(_recent.begin(), std::move(game));
  // The list is newest first, so cutting its end drops the oldest game: a 21st pushes out the
  // first.
  if (_recent.size() > kMaxRecentGames) _recent.resize(kMaxRecentGames);
}

// The caller must pass games newest first, as each goes behind those already held.
bool GameRecords::AppendRecent(FinishedGame game) {
  if (_recent.size() >= kMaxRecentGames) return false;
  _recent.push_back(std::move(game));
  return true;
}

}  // namespace Corvanta::Tessellon::Records
