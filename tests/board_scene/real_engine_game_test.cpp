// One whole game against the real engine, on 4x4 dots at the Easy level, played to the
// game-over panel.
#include <gtest/gtest.h>

#include "board_scene_fixture.h"

namespace Corvanta::Tessellon::Testing {
namespace {

class RealEngineGameTest : public BoardSceneFixture {
 protected:
  // The first free segment in the board's order, as its two dots.
  std::pair<int, int> AnyFreeSegment() {
    const int dots = Board().Size() * Board().Size();
    for (int a = 0; a < dots; ++a)
      for (int b = a + 1; b < dots; ++b)
        if (Board().TruthTable().IsTrue(a, b)) return {a, b};
    ADD_FAILURE() << "no free segment left";
    return {0, 0};
  }
};

TEST_F(RealEngineGameTest, AWholeEasyGameOnFourByFourDotsEndsInTheGameOverPanel) {
  UseRealEngine();
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiLevel = 2, .aiTime = 1});
  ASSERT_NE(Controller().Engine(), nullptr);

  for (int step = 0; step < 2000 && !Controller().IsGameOver(); ++step) {
    const bool humanOnTurn = Controller().CurrentPlayer() != Controller().AiPlayer() &&
                             !Controller().IsAIPlaying() && !Board().Squares().empty();
    if (humanOnTurn) {
      auto [a, b] = AnyFreeSegment();
      Drag(a, b);
    } else {
      RunSeconds(0.1);
    }
  }

  ASSERT_TRUE(Controller().IsGameOver());
  EXPECT_EQ(Board().Player1Score() + Board().Player2Score(), 9);
  EXPECT_EQ(Lines().size(), 24u);  // every segment drawn once, by one side or the other
  EXPECT_TRUE(App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf());
  const std::string winner = TextAt("/CanvasFront/GameOverPanel/Table/Content/WinnerText");
  EXPECT_TRUE(winner == Text("ComputerWon") || winner == Text("YouWon")) << winner;
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), Text("GameOver") + ". " + winner + ".");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
