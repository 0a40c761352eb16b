// The board of an online match: it takes its size, names and sides from the session's match,
// draws the server's lines in the next frame with their boxes, lets the player draw only on
// their turn, takes back a line the server cannot take, shows the resign button while the match
// is in play, and ends with the online form of the game-over panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "board_scene_fixture.h"
#include "online/game_over.h"
#include "online_client/game_session.h"
#include "platform/button.h"
#include "platform/sprite.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::HasSubstr;

const std::string kScores = "/CanvasFront/Scores/";
const std::string kTurn = kScores + "TurnInfoText";
const std::string kPanel = "/CanvasFront/GameOverPanel/Table/Content/";
constexpr const char* kResign = "/CanvasFront/ResignButton";
constexpr Platform::Color kRedBox = Platform::Color::FromBytes(255, 100, 100, 255);

class OnlineBoardTest : public BoardSceneFixture {
 protected:
  // A 4x4 match (the stored size is 5) in which this device plays `player`.
  void Start(int player) {
    StartGame(
        {.mode = GameMode::Online, .boardSize = 5, .onlinePlayer = player, .matchBoardSize = 4});
  }
  bool Shown(const std::string& path) { return App().CurrentScene().Get(path).ActiveInHierarchy(); }
  bool YouBadgeOn(int player) {
    return Shown(kScores + "Player" + std::to_string(player) + "ScorePanel/YouBadge");
  }
  Platform::Color BoxColor(int square) {
    return Square(square).Get("Background").Get<Platform::Sprite>().GetColor();
  }
  // Draws every line of the 4x4 board the server's way: player 1 the first twelve lines,
  // player 2 the rest, as the server would score them (a made-up but whole game).
  void ServerFillsTheBoard() {
    // Rows of horizontal lines, then columns of vertical ones: the last line closes a box.
    int number = 0;
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 3; ++column, ++number)
        ServerDraws(number, 1, row * 4 + column, row * 4 + column + 1, 2, 0, 0);
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 3; ++row, ++number)
        ServerDraws(number, 2, row * 4 + column, row * 4 + column + 4, 2, 0, 0);
  }
};

TEST_F(OnlineBoardTest, TakesTheMatchsSizeNamesAndSidesAndWaitsForTheOpponent) {
  Start(2);
  ASSERT_NE(Controller().CurrentBoard(), nullptr);
  EXPECT_EQ(Controller().BoardSize(), 4) << "the match's size, not the stored one";
  EXPECT_EQ(Controller().MyPlayer(), 2);
  EXPECT_EQ(TextAt(kScores + "Player1ScorePanel/PlayerText"), "alice");
  EXPECT_EQ(TextAt(kScores + "Player2ScorePanel/PlayerText"), "bobby");
  EXPECT_FALSE(YouBadgeOn(1));
  EXPECT_TRUE(YouBadgeOn(2));
  EXPECT_EQ(TextAt(kTurn), "alice's turn to play");
  EXPECT_TRUE(Shown(kResign));
  // Not this player's turn: a drag draws nothing.
  Drag(0, 1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Board().TruthTable().IsTrue(0, 1));
}

TEST_F(OnlineBoardTest, TheServersLinesAreDrawnInTheNextFrameWithTheBoxesTheyClose) {
  Start(2);
  ServerDraws(0, 1, 0, 1, 2, 0, 0);
  EXPECT_TRUE(Lines().empty()) << "the listener only queues";
  RunFrames(1);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_FALSE(Board().TruthTable().IsTrue(0, 1));
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
  EXPECT_EQ(TextAt(kTurn), Text("BoardYourTurn"));

  // Three more lines of alice's close box 1 (dots 0, 1, 4, 5): it is hers, and she goes on.
  ServerDraws(1, 1, 0, 4, 1, 0, 0);
  ServerDraws(2, 1, 4, 5, 1, 0, 0);
  ServerDraws(3, 1, 1, 5, 1, 1, 0);
  RunFrames(1);
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Board().Player1Score(), 1);
  EXPECT_EQ(BoxColor(1), kRedBox);
  EXPECT_EQ(TextAt(kScores + "Player1ScorePanel/PlayerScoreText"), "1");
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
  EXPECT_EQ(TextAt(kTurn), "alice plays again");

  // The same update again (a resent line's answer) draws nothing twice.
  ServerDraws(3, 1, 1, 5, 1, 1, 0);
  RunFrames(1);
  EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(OnlineBoardTest, ALineTheServerCannotTakeIsTakenBackFromTheBoard) {
  Start(2);
  ServerDraws(0, 1, 0, 1, 2, 0, 0);
  RunFrames(1);
  // The session is not connected here, so the line is refused: the board goes back to the
  // server's lines.
  Drag(5, 6);
  RunSeconds(1);
  ASSERT_NE(Controller().CurrentBoard(), nullptr);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Board().TruthTable().IsTrue(5, 6));
  EXPECT_FALSE(Board().TruthTable().IsTrue(0, 1));
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
}

struct EndCase {
  const char* name;
  int winner;
  int reason;
  const char* reasonKey;
};

class OnlineEndTest : public OnlineBoardTest, public testing::WithParamInterface<EndCase> {};

// An end without a full board: the game-over panel's online form in the next frame.
TEST_P(OnlineEndTest, ShowsTheOnlineFormOfTheGameOverPanelInTheNextFrame) {
  const EndCase& c = GetParam();
  Start(1);
  ServerDraws(0, 1, 0, 1, 2, 0, 0);
  ServerEnds(c.winner, c.reason, 0, 0);
  RunFrames(1);
  EXPECT_TRUE(Controller().IsGameOver());
  ASSERT_TRUE(Shown("/CanvasFront/GameOverPanel"));
  EXPECT_THAT(TextAt(kPanel + "WinnerText"), HasSubstr(c.winner == 1 ? "alice" : "bobby"));
  EXPECT_EQ(TextAt(kPanel + "WinReasonValue"), Text(c.reasonKey));
  const std::string winnerRating = c.winner == 1 ? "Player1RatingValue" : "Player2RatingValue";
  const std::string loserRating = c.winner == 1 ? "Player2RatingValue" : "Player1RatingValue";
  EXPECT_EQ(TextAt(kPanel + winnerRating), "1516 (+16)");
  EXPECT_EQ(TextAt(kPanel + loserRating), "1484 (-16)");
  EXPECT_FALSE(Shown(kResign)) << "nothing to resign once it is over";
  EXPECT_FALSE(Shown("/CanvasFront/GameOverPanel/ReviewButton")) << "no coach online";
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, OnlineEndTest,
    testing::Values(
        EndCase{"Resignation", 2, SharedModel::WinReason::kResignation, "WinByResignation"},
        EndCase{"Disconnection", 1, SharedModel::WinReason::kDisconnection, "WinByDisconnection"},
        EndCase{"Timeout", 2, SharedModel::WinReason::kTimeout, "WinByTimeout"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(OnlineBoardTest, AFullBoardEndsAfterItsLastLineIsInViewWithTheServersScores) {
  Start(1);
  ServerFillsTheBoard();
  ServerEnds(2, SharedModel::WinReason::kScore, 0, 9);
  RunFrames(1);
  EXPECT_FALSE(Controller().IsGameOver()) << "the last line stays in view first";
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  EXPECT_TRUE(Controller().IsGameOver());
  ASSERT_TRUE(Shown("/CanvasFront/GameOverPanel"));
  EXPECT_EQ(TextAt(kPanel + "WinReasonValue"), Text("WinByScore") + " (0-9)");
  EXPECT_EQ(Lines().size(), 24u);
}

TEST_F(OnlineBoardTest, TheResignButtonAsksTheServerAndTheEndComesFromIt) {
  Start(1);
  App().CurrentScene().Get(kResign).Get<Platform::Button>().Click();
  RunFrames(1);
  // Without a connection the session cannot send it: the match goes on.
  EXPECT_FALSE(Controller().IsGameOver());
  EXPECT_TRUE(Shown(kResign));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
