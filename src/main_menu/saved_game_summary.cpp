/*
 * Picks one of two catalogue formats by the game's mode and fills in the board's side and both
 * scores.
 */
#include "main_menu/saved_game_summary.h"

#include <vector>

#include "i18n/composite_format.h"

namespace Corvanta::Tessellon {

std::string SavedGameSummary(const SavedGame& game,
                             const std::function<std::string(const char*)>& text) {
  const int32_t size = game.record.BoardSize();
  const int32_t player1 = game.record.Player1Score(), player2 = game.record.Player2Score();
  if (game.mode == GameMode::SinglePlayer) {
    // With the computer as player 1 and scores 3 and 5, the arguments are size, 5, 3: the format
    // must expect the human's score before the computer's.
    const bool computerIsPlayer1 = game.aiPlayer == 1;
    return FormatText(text("CoachContinueComputerFormat"),
                      std::vector<FormatArgument>{size, computerIsPlayer1 ? player2 : player1,
                                                  computerIsPlayer1 ? player1 : player2});
  }
  return FormatText(text("CoachContinueTwoPlayersFormat"),
                    std::vector<FormatArgument>{size, player1, player2});
}

}  // namespace Corvanta::Tessellon
