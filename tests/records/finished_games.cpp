/*
 * Builds finished games with a wanted result by search instead of by hand. The two public builders
 * turn an outcome and margin into a box count for player 1, and GameWithScore plays random games
 * from successive seeds until one ends with that count.
 */
#include "finished_games.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "model/board.h"

namespace Corvanta::Tessellon::Testing {

namespace {

// `size` counts dots along a side, so 5 dots give 4 x 4 = 16 boxes.
int32_t Boxes(int32_t size) {
  return (size - 1) * (size - 1);
}

}  // namespace

Model::GameRecord RandomGame(int32_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Model::Board board(size);
  Model::GameRecord record(size);
  std::vector<Model::Segment> free;
  // Pairs each dot with the next one and the one a row further on. The bound is tested before the
  // table is asked; the table has to turn down a row's last dot paired with the next row's first.
  for (int32_t a = 0; a < size * size; ++a)
    for (int32_t b : {a + 1, a + size})
      if (b < size * size && board.TruthTable().IsTrue(a, b))
        free.push_back(board.Segments().At(a, b));
  // The standard leaves open how shuffle uses the generator, so a seed may give a different game
  // with another library.
  std::shuffle(free.begin(), free.end(), random);
  int32_t player = 1;
  for (const Model::Segment& segment : free) {
    // One line can complete two boxes, so the count comes from the change in the total score.
    const int32_t before = board.Player1Score() + board.Player2Score();
    board.DrawSegment(segment, player);
    const int32_t boxes = board.Player1Score() + board.Player2Score() - before;
    record.Append(player, segment, boxes, board.Player1Score(), board.Player2Score());
    if (boxes == 0) player = player == 1 ? 2 : 1;
  }
  return record;
}

Model::GameRecord GameWithScore(int32_t size, int32_t player1Boxes, int32_t lastPlayer) {
  for (uint32_t seed = 1; seed < 20000; ++seed) {
    Model::GameRecord record = RandomGame(size, seed);
    if (record.Player1Score() == player1Boxes &&
        (lastPlayer == 0 || record.Lines().back().player == lastPlayer))
      return record;
  }
  // Not fatal: the test is marked failed but runs on with the empty record returned below.
  ADD_FAILURE() << "no game on " << size << " dots with " << player1Boxes << " boxes for player 1";
  return Model::GameRecord(size);
}

namespace {

// Player 1's boxes in a game that `first` (the side whose view `outcome` is) won, lost or drew
// by `margin`.
int32_t Player1Boxes(int32_t size, bool firstIsPlayer1, Records::Outcome outcome, int32_t margin) {
  const int32_t total = Boxes(size);
  const int32_t lead = outcome == Records::Outcome::Won    ? margin
                       : outcome == Records::Outcome::Lost ? -margin
                                                           : 0;
  // Won by 4 on 5 dots: (16 + 4) / 2 = 10. Lost by 3 on 4 dots: (9 - 3) / 2 = 3. The margin must
  // be odd or even as the total is, or the division rounds.
  const int32_t mine = (total + lead) / 2;
  return firstIsPlayer1 ? mine : total - mine;
}

}  // namespace

Records::FinishedGame ComputerGame(int32_t size, int32_t level, int32_t aiPlayer,
                                   Records::Outcome outcome, int32_t margin) {
  Records::FinishedGame game;
  game.mode = GameMode::SinglePlayer;
  game.aiLevel = level;
  game.aiPlayer = aiPlayer;
  game.finishedAt = 1798761600;  // 2027-01-01 00:00 UTC
  // The player is player 1 when the computer is player 2; otherwise the count is turned round, so
  // 3 boxes of 9 for the player become 6 for player 1.
  game.record = GameWithScore(size, Player1Boxes(size, aiPlayer == 2, outcome, margin));
  return game;
}

Records::FinishedGame TwoPlayerGame(int32_t size, Records::Outcome outcome, int32_t margin) {
  Records::FinishedGame game;
  game.mode = GameMode::Multiplayer;
  game.finishedAt = 1798761600;
  game.record = GameWithScore(size, Player1Boxes(size, true, outcome, margin));
  return game;
}

}  // namespace Corvanta::Tessellon::Testing
