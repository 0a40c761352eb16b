// Who starts a game against the computer (the player, the computer, or each in turn), and the
// names two players give on one device: on their cards, in the turn line and in the result.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_scene_fixture.h"
#include "common/scenes.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {
namespace {

const std::string kScores = "/CanvasFront/Scores/";
const std::string kTurn = kScores + "TurnInfoText";
const std::string kPanel = "/CanvasFront/GameOverPanel/Table/Content/";

struct StartCase {
  const char* name;
  WhoStarts who;
  int lastStarter;  // stored before the game: 0 none, 1 the player, 2 the computer
  int drawn;        // what a draw of the computer's number would give
  int aiPlayer;     // the computer's number in the game
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class WhoStartsTest : public BoardSceneFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(WhoStartsTest, GivesTheComputerItsSideAndKeepsWhoStarted) {
  const StartCase& c = GetParam();
  SeedForAiPlayer(App(), c.drawn);
  StartGame({.mode = GameMode::SinglePlayer, .editPreferences = [&c](Platform::Preferences& prefs) {
               prefs.SetInt(SettingsKeys::kWhoStarts, static_cast<int32_t>(c.who));
               if (c.lastStarter != 0) prefs.SetInt(SettingsKeys::kLastStarter, c.lastStarter);
             }});
  EXPECT_EQ(Controller().AiPlayer(), c.aiPlayer);
  // Player 1 starts: the player when the computer is 2.
  EXPECT_EQ(App().Prefs().GetInt(SettingsKeys::kLastStarter), c.aiPlayer == 1 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WhoStartsTest,
    testing::Values(StartCase{"ThePlayer", WhoStarts::Player, 1, 1, 2},
                    StartCase{"TheComputer", WhoStarts::Computer, 2, 2, 1},
                    StartCase{"TakingTurnsAfterThePlayer", WhoStarts::TakeTurns, 1, 2, 1},
                    StartCase{"TakingTurnsAfterTheComputer", WhoStarts::TakeTurns, 2, 1, 2},
                    StartCase{"TakingTurnsFirstGameDrawsTheComputer", WhoStarts::TakeTurns, 0, 1,
                              1},
                    StartCase{"TakingTurnsFirstGameDrawsThePlayer", WhoStarts::TakeTurns, 0, 2, 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(WhoStartsTest, TakingTurnsAlternatesOverRestarts) {
  SeedForAiPlayer(App(), 2);
  StartGame({.mode = GameMode::SinglePlayer});
  std::vector<int> sides = {Controller().AiPlayer()};
  for (int game = 0; game < 3; ++game) {
    Controller().ReloadButtonEvent();  // no line drawn: no question first
    RunSeconds(1);
    sides.push_back(Controller().AiPlayer());
  }
  EXPECT_THAT(sides, testing::ElementsAre(2, 1, 2, 1));
}

class PlayerNamesTest : public BoardSceneFixture {
 protected:
  void StartNamed(const std::string& first, const std::string& second) {
    StartGame({.mode = GameMode::Multiplayer,
               .boardSize = 4,
               .editPreferences = [first, second](Platform::Preferences& prefs) {
                 prefs.SetString(SettingsKeys::kPlayer1Name, first);
                 prefs.SetString(SettingsKeys::kPlayer2Name, second);
               }});
  }
  std::string Card(int seat) {
    return TextAt(kScores + "Player" + std::to_string(seat) + "ScorePanel/PlayerText");
  }
  void EndWith(int score1, int score2) {
    Board().SetPlayer1Score(score1);
    Board().SetPlayer2Score(score2);
    Board().Squares().clear();
    RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
    ASSERT_TRUE(Controller().IsGameOver());
  }
};

TEST_F(PlayerNamesTest, NamesStandOnTheCardsInTheTurnLineAndInTheResult) {
  StartNamed("Ana", "Léo");
  EXPECT_EQ(Card(1), "Ana");
  EXPECT_EQ(Card(2), "Léo");
  EXPECT_EQ(TextAt(kTurn), "Ana's turn to play");
  Drag(0, 1);
  EXPECT_EQ(TextAt(kTurn), "Léo's turn to play");
  for (auto [a, b] : {std::pair{4, 5}, {0, 4}}) Drag(a, b);
  Drag(1, 5);  // Léo completes the first box
  EXPECT_EQ(TextAt(kTurn), "Léo plays again");
  EndWith(3, 6);
  EXPECT_EQ(TextAt(kTurn), "Game over. Léo won.");
  EXPECT_EQ(TextAt(kPanel + "WinnerText"), "Léo won");
  EXPECT_EQ(TextAt(kPanel + "Player1RatingText"), "Ana's score:");
  EXPECT_EQ(TextAt(kPanel + "Player2RatingText"), "Léo's score:");
}

TEST_F(PlayerNamesTest, WithoutANameAPlayerIsNumbered) {
  StartNamed("", "Léo");
  EXPECT_EQ(Card(1), "Player 1");
  EXPECT_EQ(Card(2), "Léo");
  EXPECT_EQ(TextAt(kTurn), "Player 1's turn to play");
  EndWith(6, 3);
  EXPECT_EQ(TextAt(kPanel + "WinnerText"), "Player 1 won");
  EXPECT_EQ(TextAt(kPanel + "Player1RatingText"), "Player 1 score:");
  EXPECT_EQ(TextAt(kPanel + "Player2RatingText"), "Léo's score:");
}

// Names saved in the settings during a game are shown at once.
TEST_F(PlayerNamesTest, NamesSavedDuringTheGameAreShownAtOnce) {
  StartNamed("", "");
  Drag(0, 1);
  SettingsManager::Instance()->SetPlayerName(2, "Zoé");
  SettingsManager::Instance()->Save();
  RunFrames(1);
  EXPECT_EQ(Card(2), "Zoé");
  EXPECT_EQ(TextAt(kTurn), "Zoé's turn to play");
}

// Against the computer the cards say who is who, whatever names were given for two players.
TEST_F(PlayerNamesTest, AgainstTheComputerTheNamesAreNotUsed) {
  StartGame({.mode = GameMode::SinglePlayer,
             .aiPlayer = 2,
             .editPreferences = [](Platform::Preferences& prefs) {
               prefs.SetString(SettingsKeys::kPlayer1Name, "Ana");
             }});
  EXPECT_EQ(Card(1), "Player");
  EXPECT_EQ(Card(2), "Computer");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
