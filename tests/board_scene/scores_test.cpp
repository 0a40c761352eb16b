// The score panel and the end of the game: final texts and labels in each mode, the
// advertisement, the sound and the game-over panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_scene_fixture.h"
#include "fake_tsgame.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/local_ad_network.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::Contains;
using testing::Not;

// Brings games to their end with chosen scores and checks what the player then sees and hears: the
// turn line, the highlights, the game-over panel, the sound and the interstitial. Most of these
// tests start a game and call EndWith, which sets the scores, empties the list of open boxes and
// lets frames run until the controller ends the game itself. The online test calls GameOver
// directly instead. Further tests change the language before and after the end, when the texts
// must be written again without the result turning back into a turn.
constexpr Platform::Color kPlayer1 = Platform::Color::FromBytes(255, 77, 77, 255);
constexpr Platform::Color kPlayer2 = Platform::Color::FromBytes(77, 77, 255, 255);
// The colour of the side that is not on turn; once the game is over neither side has it.
constexpr Platform::Color kDisabled = Platform::Color::FromBytes(200, 200, 200, 255);

const std::string kScores = "/CanvasFront/Scores/";
const std::string kTurn = kScores + "TurnInfoText";
const std::string kPanel = "/CanvasFront/GameOverPanel/Table/Content/";

class ScoresTest : public BoardSceneFixture {
 protected:
  // Starts a game and lets a first computer turn (an empty one) pass, so the human is on turn.
  void Start(GameMode mode, int aiPlayer = 2, bool soundEffects = true) {
    StartGame({.mode = mode, .soundEffects = soundEffects, .aiPlayer = aiPlayer});
    // The computer moves first only in seat 1; in seat 2 there is no opening turn to wait for.
    if (mode == GameMode::SinglePlayer && aiPlayer == 1) FinishComputerTurn();
  }
  // Leaves no open box with the given scores, and lets the last line's pause pass: the game
  // has ended.
  void EndWith(int score1, int score2) {
    // The scores are set directly with no lines drawn, so they need not match the board: 10 and 6
    // are fine whatever its size.
    Board().SetPlayer1Score(score1);
    Board().SetPlayer2Score(score2);
    // An empty list of open boxes is what tells the controller that the game is done; the end then
    // follows after the last line's pause, so time has to run.
    Board().Squares().clear();
    RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
    ASSERT_TRUE(Controller().IsGameOver());
  }
  void ExpectHighlight(Platform::Color player1, Platform::Color player2) {
    // A side's name and score share one colour, so both texts are checked and the message says
    // which one differs.
    for (const char* text : {"PlayerText", "PlayerScoreText"}) {
      EXPECT_EQ(TextColorAt(kScores + "Player1ScorePanel/" + text), player1) << text;
      EXPECT_EQ(TextColorAt(kScores + "Player2ScorePanel/" + text), player2) << text;
    }
  }
  bool GameOverPanelOpen() {
    return App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf();
  }
};

struct EndCase {
  const char* name;
  GameMode mode;
  int aiPlayer;
  // Scores by player number, unlike value1 and value2, which follow the rows of the panel. In
  // ComputerAsPlayer1Wins the scores are 10 and 6, but the human's row comes first and the rows
  // read 6 and 10.
  int score1;
  int score2;
  const char* turnLine;
  const char* winner;
  const char* label1;
  const char* label2;
  const char* reason;
  int value1, value2;  // the rows' scores, by seat
};

class EndOfGameTest : public ScoresTest, public testing::WithParamInterface<EndCase> {};

TEST_P(EndOfGameTest, WritesTheResultAndOpensTheGameOverPanel) {
  const EndCase& c = GetParam();
  Start(c.mode, c.aiPlayer);
  // Forgets the sounds of the start, so that the list below can be exactly the one end sound.
  Backend().RecordedAudio().ClearRecord();
  EndWith(c.score1, c.score2);

  EXPECT_TRUE(Controller().IsGameOver());
  EXPECT_EQ(TextAt(kTurn), c.turnLine);
  ASSERT_TRUE(GameOverPanelOpen());
  EXPECT_EQ(TextAt(kPanel + "WinnerText"), c.winner);
  EXPECT_EQ(TextAt(kPanel + "Player1RatingText"), c.label1);
  EXPECT_EQ(TextAt(kPanel + "Player2RatingText"), c.label2);
  EXPECT_EQ(TextAt(kPanel + "Player1RatingValue"), std::to_string(c.value1));
  EXPECT_EQ(TextAt(kPanel + "Player2RatingValue"), std::to_string(c.value2));
  EXPECT_EQ(TextAt(kPanel + "WinReasonText"), "End reason:");
  EXPECT_EQ(TextAt(kPanel + "WinReasonValue"), c.reason);
  EXPECT_FALSE(App()
                   .CurrentScene()
                   .Get("/CanvasFront/GameOverPanel/Table/Footer/OnlineButtons")
                   .ActiveSelf());
  EXPECT_THAT(Sounds(), testing::ElementsAre("end"));
  // Both sides are lit in their own colours, since nobody is on turn any more.
  ExpectHighlight(kPlayer1, kPlayer2);

  // The board takes no more input.
  Backend().RecordedAudio().ClearRecord();
  // During play a press on a dot would start a drag.
  PressDot(6);
  EXPECT_FALSE(Controller().IsDragging());
}

// The rows follow the seats: against the computer the human's row comes first whoever starts,
// and the reason is said from the human's side.
INSTANTIATE_TEST_SUITE_P(
    Results, EndOfGameTest,
    testing::Values(EndCase{"ComputerAsPlayer1Wins", GameMode::SinglePlayer, 1, 10, 6,
                            "Game over. Computer won.", "Computer won",
                            "Your score:", "Computer score:", "Lost by score", 6, 10},
                    EndCase{"HumanAsPlayer1Wins", GameMode::SinglePlayer, 2, 10, 6,
                            "Game over. Congratulations! You won.", "Congratulations! You won",
                            "Your score:", "Computer score:", "Win by score", 10, 6},
                    EndCase{"HumanAsPlayer2Wins", GameMode::SinglePlayer, 1, 3, 6,
                            "Game over. Congratulations! You won.", "Congratulations! You won",
                            "Your score:", "Computer score:", "Win by score", 6, 3},
                    EndCase{"ComputerAsPlayer2Wins", GameMode::SinglePlayer, 2, 3, 6,
                            "Game over. Computer won.", "Computer won",
                            "Your score:", "Computer score:", "Lost by score", 3, 6},
                    EndCase{"DrawAgainstTheComputer", GameMode::SinglePlayer, 2, 8, 8,
                            "Game over. Match drawn.", "Match drawn",
                            "Your score:", "Computer score:", "Draw by score", 8, 8},
                    EndCase{"DrawOnOneDevice", GameMode::Multiplayer, 2, 8, 8,
                            "Game over. Match drawn.", "Match drawn",
                            "Player 1 score:", "Player 2 score:", "Draw by score", 8, 8},
                    EndCase{"Player2WinsOnOneDevice", GameMode::Multiplayer, 2, 6, 10,
                            "Game over. Player 2 won.", "Player 2 won",
                            "Player 1 score:", "Player 2 score:", "Win by score", 6, 10},
                    EndCase{"Player1WinsOnOneDevice", GameMode::Multiplayer, 2, 5, 4,
                            "Game over. Player 1 won.", "Player 1 won",
                            "Player 1 score:", "Player 2 score:", "Win by score", 5, 4}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(ScoresTest, OnlineEndFreezesAndLightsButWritesNothing) {
  StartGame({.mode = GameMode::Online});
  // Drawn through the controller rather than by a drag, to have a last line whose material can be
  // checked after the end.
  Controller().DrawLine(Dot(0).Position(), Dot(1).Position(),
                        BoardSceneController::kPlayer1LineColor);
  // Kept for comparison: the online end must leave this line as it was.
  const std::string turnLine = TextAt(kTurn);
  // Called directly, so there is no pause to wait out and the checks follow at once.
  Controller().GameOver();
  EXPECT_TRUE(Controller().IsGameOver());
  // The line just drawn loses its player's look and takes the neutral material.
  EXPECT_EQ(Lines().back()->GetMaterial()->name, "NeutralLine");
  ExpectHighlight(kPlayer1, kPlayer2);
  EXPECT_EQ(TextAt(kTurn), turnLine);
  EXPECT_THAT(Sounds(), Not(Contains("end")));
  EXPECT_FALSE(GameOverPanelOpen());
}

TEST_F(ScoresTest, WithEffectsOffTheEndIsSilentAndThePanelStillOpens) {
  Start(GameMode::Multiplayer, 2, /*soundEffects=*/false);
  // The missing sound must not hold back the rest of the end.
  EndWith(5, 4);
  EXPECT_THAT(Sounds(), testing::IsEmpty());
  EXPECT_TRUE(GameOverPanelOpen());
}

class InterstitialTest : public ScoresTest, public testing::WithParamInterface<bool> {
 protected:
  int Count(const std::string& what) {
    int count = 0;
    for (const auto& record : Backend().LocalAds().Records()) count += record.what == what;
    return count;
  }
};

TEST_P(InterstitialTest, TheEndShowsALoadedInterstitialOrRequestsANewOne) {
  const bool loaded = GetParam();
  // Set before the game starts, so the first advertisement already loads with it. At 0.1 seconds
  // it is ready within the half second below; at 1000 it cannot be ready before the test is over.
  Backend().LocalAds().SetLoadDelay(loaded ? 0.1 : 1000);
  Start(GameMode::Multiplayer);
  RunSeconds(0.5);
  // Requests made up to now are the baseline, so that the check below counts just what the end
  // adds.
  const int requests = Count("create interstitial");
  EndWith(5, 4);
  EXPECT_EQ(Count("show interstitial"), loaded ? 1 : 0);
  // A loaded advertisement is shown and no other is requested at that moment; without one, the end
  // asks once more and shows nothing.
  EXPECT_EQ(Count("create interstitial"), loaded ? requests : requests + 1);
}

INSTANTIATE_TEST_SUITE_P(Ads, InterstitialTest, testing::Bool(),
                         [](const auto& tc) { return tc.param ? "Loaded" : "NotLoaded"; });

TEST_F(ScoresTest, TheComputerOnTurnIsHighlightedAndNamed) {
  // The fake search does not return by itself, which keeps the computer on turn while the texts
  // and colours are read.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame({.mode = GameMode::SinglePlayer, .aiTime = 5, .aiPlayer = 2});
  // A single line closes no box, so the turn passes to the computer.
  Drag(0, 1);
  EXPECT_EQ(TextAt(kTurn), "Computer's turn to play");
  ExpectHighlight(kDisabled, kPlayer2);
  EXPECT_EQ(TextAt(kScores + "Player2ScorePanel/PlayerText"), "Computer");
}

// After the end a language change writes the result again in the new language, on the turn
// line and in the game-over panel (opened or moved aside), and both sides stay lit: a turn in
// a game that is over would be a wrong result.
class RefreshAfterTheEndTest : public ScoresTest, public testing::WithParamInterface<GameMode> {
 protected:
  std::string Formatted(const char* key, int number) {
    // The span points at this local value, so it is good only for the call that follows.
    const FormatArgument argument = number;
    return FormatText(Text(key), std::span<const FormatArgument>(&argument, 1));
  }
};

TEST_P(RefreshAfterTheEndTest, ALanguageChangeAfterTheEndRewritesTheResult) {
  const GameMode mode = GetParam();
  Start(mode, 2);
  EndWith(5, 4);
  // Proves below that the line really changed; comparing with the new text alone would also pass
  // if both languages gave the same words.
  const std::string englishTurnLine = TextAt(kTurn);
  I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);

  const bool computer = mode == GameMode::SinglePlayer;
  // Worked out after the switch, so the expected words are in Spanish. Seat 1 wins 5-4, and
  // against the computer that seat is the human's, hence "you won" there and "player 1 won" on one
  // device.
  const std::string winner = computer ? Text("YouWon") : Formatted("PlayerWonFormat", 1);
  EXPECT_EQ(TextAt(kTurn), Text("GameOver") + ". " + winner + ".");
  EXPECT_NE(TextAt(kTurn), englishTurnLine);
  ExpectHighlight(kPlayer1, kPlayer2);
  EXPECT_EQ(TextAt(kPanel + "WinnerText"), winner);
  EXPECT_EQ(TextAt(kPanel + "WinReasonValue"), Text("WinByScore"));
  EXPECT_EQ(TextAt(kPanel + "Player1RatingText"),
            computer ? Text("YourScore") : Formatted("PlayerScoreFormat", 1));
  // Numbers survive the rewrite: the first row still shows seat 1's 5 boxes.
  EXPECT_EQ(TextAt(kPanel + "Player1RatingValue"), "5");
  EXPECT_EQ(TextAt("/CanvasFront/GameOverPanel/Table/Footer/NormalButtons/btn_reload/Text"),
            Text("RestartButton"));
  EXPECT_EQ(TextAt(kPanel + "ViewBoardButton/Text"), Text("ViewBoardButton"));
  // This button lies outside the panel, yet its label must follow the language too.
  EXPECT_EQ(TextAt("/CanvasFront/ResultButton/Text"), Text("ShowResultButton"));
}

INSTANTIATE_TEST_SUITE_P(Modes, RefreshAfterTheEndTest,
                         testing::Values(GameMode::Multiplayer, GameMode::SinglePlayer),
                         [](const auto& tc) {
                           return tc.param == GameMode::SinglePlayer ? "AgainstTheComputer"
                                                                     : "OnOneDevice";
                         });

TEST_F(ScoresTest, BeforeTheEndALanguageChangeRewritesTheTurnLine) {
  Start(GameMode::Multiplayer);
  I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);
  // No line has been drawn, so player 1 is still on turn, and the Spanish text is spelled out to
  // check the number in it.
  EXPECT_EQ(TextAt(kTurn), "Turno del jugador 1");
  ExpectHighlight(kPlayer1, kDisabled);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
