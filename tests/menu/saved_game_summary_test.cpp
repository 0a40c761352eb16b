// The continue button's line says which game comes back: board, who plays it and the score, the
// human's score first against the computer whichever player the computer is.
#include "main_menu/saved_game_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "i18n/text_table.h"
#include "model/segment.h"

namespace Corvanta::Tessellon {
namespace {

// Reads the text table itself, so no manager is needed. A missing key marks the test failed and
// yields an empty string, which then shows in the comparison.
std::string English(const char* key) {
  for (const TextEntry& entry : TextTable())
    if (entry.key == key) return std::string(entry.english);
  ADD_FAILURE() << "no text " << key;
  return {};
}

struct SummaryCase {
  const char* name;
  GameMode mode;
  int size;
  int aiPlayer;
  int player1Score, player2Score;
  const char* expected;
};

class SavedGameSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SavedGameSummaryTest, NamesTheBoardThePlayersAndTheScore) {
  const SummaryCase& c = GetParam();
  SavedGame game;
  game.mode = c.mode;
  game.aiPlayer = c.aiPlayer;
  game.record = Model::GameRecord(c.size);
  // One move is enough: its last two arguments are the totals after it, which the summary has to
  // show. The segment itself plays no part in the text.
  game.record.Append(1, Model::Segment(0, 1, Model::SegmentDirection::Horizontal, 1, 0), 0,
                     c.player1Score, c.player2Score);
  EXPECT_EQ(SavedGameSummary(game, English), c.expected);
}

// The two computer rows hold the same 3 and 1. With the computer as player 2 the human reads 3–1;
// with it as player 1 the human is player 2 and reads 1–3. Two players read in player order.
INSTANTIATE_TEST_SUITE_P(Games, SavedGameSummaryTest,
                         testing::Values(SummaryCase{"ComputerSecond", GameMode::SinglePlayer, 5, 2,
                                                     3, 1, "5x5 against the computer · you 3–1"},
                                         SummaryCase{"ComputerFirst", GameMode::SinglePlayer, 4, 1,
                                                     3, 1, "4x4 against the computer · you 1–3"},
                                         SummaryCase{"TwoPlayers", GameMode::Multiplayer, 6, -1, 7,
                                                     2, "6x6 for two players · 7–2"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon
