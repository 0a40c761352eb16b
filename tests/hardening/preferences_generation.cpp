/*
 * Derives the content of a save from its generation number alone. A writer stores these values,
 * and a reader rebuilds them from the number it finds to see whether all parts belong to one save.
 */
#include "preferences_generation.h"

#include <cstdio>

#include "finished_games.h"
#include "model/board.h"

namespace Corvanta::Tessellon::Testing {

// Unsigned arithmetic wraps, so the length stays within 1 to 6000. Generation 1 gives 5761 + 1 =
// 5762 letters 'b'.
std::string PayloadOf(int32_t generation) {
  const auto g = static_cast<uint32_t>(generation);
  return std::string(1 + (g * 2654435761u) % 6000, static_cast<char>('a' + g % 26));
}

SavedGame SavedGameOf(int32_t generation) {
  constexpr int32_t kSize = 4;
  SavedGame game;
  game.mode = GameMode::Multiplayer;
  game.aiPlayer = -1;
  game.hintsUsed = generation;
  game.record = Model::GameRecord(kSize);
  Model::Board board(kSize);
  // Generation 1 gives 1 + 1 = 2 lines, h1.0 and h2.0. The limit of 12 is every horizontal line on
  // 4x4 dots, so each name parses.
  const int lines = 1 + static_cast<int>(static_cast<uint32_t>(generation) * 2654435761u % 12);
  int32_t player = 1;
  for (int i = 0; i < lines; ++i) {
    // Horizontal lines only: no box is ever completed, so the players take turns.
    char name[16];
    std::snprintf(name, sizeof name, "h%d.%d", 1 + i % 3, i / 3);
    const Model::Segment line = *Model::GameRecord::ParseLineName(name, kSize);
    board.DrawSegment(line, player);
    game.record.Append(player, line, 0, board.Player1Score(), board.Player2Score());
    player = 3 - player;
  }
  return game;
}

// The generation is also the seed, so a reader can rebuild the same game and compare it whole.
Records::FinishedGame FinishedGameOf(int32_t generation) {
  Records::FinishedGame game;
  game.mode = GameMode::SinglePlayer;
  game.aiLevel = 2;
  game.aiPlayer = 2;
  game.finishedAt = generation;
  game.record = RandomGame(4, static_cast<uint32_t>(generation));
  return game;
}

int32_t GamesCounted(const Records::GameRecords& records) {
  int64_t games = 0;
  for (const auto& [key, tally] : records.Tallies()) games += tally.Games();
  return static_cast<int32_t>(games);
}

}  // namespace Corvanta::Tessellon::Testing
