// The end of a game as the player sees it: the last line and its boxes in view before the
// result, and the final board seen again from the game-over panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_scene_fixture.h"
#include "platform/button.h"
#include "platform/input.h"
#include "platform/local_ad_network.h"
#include "platform/rect_transform.h"
#include "platform/sprite.h"

namespace Corvanta::Tessellon::Testing {
namespace {

const std::string kGameOverPanel = "/CanvasFront/GameOverPanel";
const std::string kViewBoard = kGameOverPanel + "/Table/Content/ViewBoardButton";
const std::string kResult = "/CanvasFront/ResultButton";

class EndOfGameViewTest : public BoardSceneFixture {
 protected:
  // Every line of the 4x4 board but (14, 15), the last one, which completes box 9.
  void PlayAllButTheLastLine() {
    StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
    for (int dot = 0; dot < 16; ++dot) {
      if (dot % 4 != 3 && dot != 14) Drag(dot, dot + 1);
      if (dot < 12) Drag(dot, dot + 4);
    }
    ASSERT_EQ(Board().Squares().size(), 1u);
  }
  bool Active(const std::string& path) { return App().CurrentScene().Get(path).ActiveSelf(); }
  int AdCount(const std::string& what) {
    int count = 0;
    for (const auto& record : Backend().LocalAds().Records()) count += record.what == what;
    return count;
  }
  void Click(const std::string& path) {
    App().CurrentScene().Get(path).Get<Platform::Button>().Click();
    RunFrames(1);
  }
};

TEST_F(EndOfGameViewTest, TheLastLineAndItsBoxStayInViewForASecondBeforeTheResult) {
  PlayAllButTheLastLine();
  const int player = Controller().CurrentPlayer();
  const int shown = AdCount("show interstitial");
  Drag(14, 15);
  ASSERT_TRUE(Board().Squares().empty());

  RunSeconds(BoardSceneController::kLastLineSeconds - 0.1);
  EXPECT_FALSE(Controller().IsGameOver());
  EXPECT_TRUE(Controller().IsEndPending());
  EXPECT_FALSE(Active(kGameOverPanel));
  EXPECT_EQ(AdCount("show interstitial"), shown);
  EXPECT_EQ(Lines().back()->GetMaterial()->name, player == 1 ? "Player1Line" : "Player2Line");
  EXPECT_TRUE(Square(9).ActiveSelf());
  EXPECT_FALSE(Square(9).Get("Text").ActiveSelf());

  RunSeconds(0.2);
  EXPECT_TRUE(Controller().IsGameOver());
  EXPECT_TRUE(Active(kGameOverPanel));
  EXPECT_EQ(Lines().back()->GetMaterial()->name, "NeutralLine");
}

// One interstitial at most for a finished game: the same game ending again (its last turn
// undone after the end and played again) shows none again.
TEST_F(EndOfGameViewTest, TheInterstitialShowsOnceForAFinishedGame) {
  PlayAllButTheLastLine();
  Backend().LocalAds().CompleteAll();  // an interstitial is loaded
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.2);
  ASSERT_TRUE(Controller().IsGameOver());
  EXPECT_EQ(AdCount("show interstitial"), 1);
  Backend().LocalAds().CloseInterstitial();
  Backend().LocalAds().CompleteAll();  // loaded again once closed

  // The same game ending again (its last turn undone and played again) shows none.
  Controller().GameOver();
  RunFrames(1);
  EXPECT_EQ(AdCount("show interstitial"), 1) << "a second interstitial for the same game";
}

// Between the last line and the result nobody is on turn: the turn line says the game is over
// (not "Player 1 plays again"), no card carries the turn mark, and undo waits for the result.
TEST_F(EndOfGameViewTest, DuringThePauseNobodyIsOnTurnAndUndoWaits) {
  PlayAllButTheLastLine();
  ASSERT_TRUE(Controller().CanUndo());
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds / 2);
  ASSERT_FALSE(Controller().IsGameOver());
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), Text("GameOver"));
  for (const char* card : {"Player1ScorePanel", "Player2ScorePanel"})
    EXPECT_FALSE(Active(std::string("/CanvasFront/Scores/") + card + "/TurnMark")) << card;
  EXPECT_FALSE(Controller().CanUndo());
  EXPECT_FALSE(App()
                   .CurrentScene()
                   .Get("/CanvasFront/Coach/UndoButton")
                   .Get<Platform::Button>()
                   .Interactable());
  const size_t lines = Controller().Record()->Lines().size();
  Controller().Undo();
  EXPECT_EQ(Controller().Record()->Lines().size(), lines);

  RunSeconds(BoardSceneController::kLastLineSeconds);
  ASSERT_TRUE(Controller().IsGameOver());
  EXPECT_TRUE(Controller().CanUndo()) << "after the result the last turn can be taken back";
}

// The game-over panel holds its review button inside its table, clear of the board, on every
// shape of window; undo under the open panel is out of reach and looks it, and comes back
// once the panel is moved aside.
TEST_F(EndOfGameViewTest, TheReviewButtonIsInsideThePanelAndUndoWaitsBehindIt) {
  PlayAllButTheLastLine();
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds + 1);
  ASSERT_TRUE(Active(kGameOverPanel));
  for (const auto& [width, height] : {std::pair{540, 960}, {320, 480}, {1280, 720}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Backend().SetScreen(width, height);
    RunFrames(1);
    auto rectOf = [&](const std::string& path) {
      return App()
          .CurrentScene()
          .Get(path)
          .Get<Platform::RectTransform>()
          .ScreenRect(width, height)
          .value();
    };
    const Platform::Rect table = rectOf(kGameOverPanel + "/Table");
    const Platform::Rect review = rectOf(kGameOverPanel + "/ReviewButton");
    EXPECT_GE(review.x, table.x);
    EXPECT_LE(review.x + review.width, table.x + table.width);
    EXPECT_GE(review.y, table.y);
    EXPECT_LE(review.y + review.height, table.y + table.height);
    for (const char* neighbour :
         {"/Table/Content/ViewBoardButton", "/Table/Footer/NormalButtons/btn_reload"}) {
      const Platform::Rect other = rectOf(kGameOverPanel + neighbour);
      const bool apart = review.y + review.height <= other.y || other.y + other.height <= review.y;
      EXPECT_TRUE(apart) << "the review button overlaps " << neighbour;
    }
  }
  const auto& undo =
      App().CurrentScene().Get("/CanvasFront/Coach/UndoButton").Get<Platform::Button>();
  ASSERT_TRUE(Controller().CanUndo());
  EXPECT_FALSE(undo.Interactable()) << "undo under the game-over panel";
  Click(kViewBoard);
  RunSeconds(0.5);
  ASSERT_FALSE(Active(kGameOverPanel));
  EXPECT_TRUE(undo.Interactable());
}

// The keys' cursor marks where the next line would go: once none is left, it goes.
TEST_F(EndOfGameViewTest, TheKeysCursorGoesWhenTheGameIsOver) {
  PlayAllButTheLastLine();
  Backend().PressKey(Platform::Key::Right);
  RunFrames(1);
  auto cursorShown = [this] {
    const Platform::SceneObject* cursor = OnBoard("KeyCursor");
    return cursor != nullptr && cursor->ActiveSelf();
  };
  ASSERT_TRUE(cursorShown());
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.2);
  ASSERT_TRUE(Controller().IsGameOver());
  EXPECT_FALSE(cursorShown());
}

TEST_F(EndOfGameViewTest, APanelOpenedDuringThePauseHoldsTheEndUntilItCloses) {
  PlayAllButTheLastLine();
  Drag(14, 15);
  Controller().ShowSettingsPanel(true);
  RunSeconds(3);
  EXPECT_FALSE(Controller().IsGameOver());
  Controller().ShowSettingsPanel(false);
  RunSeconds(0.5);  // the settings panel's hiding, then part of the pause
  EXPECT_FALSE(Controller().IsGameOver());
  RunSeconds(BoardSceneController::kLastLineSeconds);
  EXPECT_TRUE(Controller().IsGameOver());
}

TEST_F(EndOfGameViewTest, ThePanelMovesAsideForTheFinalBoardAndComesBack) {
  PlayAllButTheLastLine();
  EXPECT_FALSE(Active(kResult));
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  ASSERT_TRUE(Active(kGameOverPanel));
  EXPECT_FALSE(Active(kResult));  // nothing to bring back while the result is in view

  Click(kViewBoard);
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kGameOverPanel));
  EXPECT_TRUE(Active(kResult));
  const std::string winner = TextAt(kGameOverPanel + "/Table/Content/WinnerText");

  Click(kResult);
  EXPECT_TRUE(Active(kGameOverPanel));
  EXPECT_FALSE(Active(kResult));
  EXPECT_EQ(TextAt(kGameOverPanel + "/Table/Content/WinnerText"), winner);
  EXPECT_TRUE(Controller().IsGameOver());
  EXPECT_THAT(Sounds(), testing::Contains("button"));
}

TEST_F(EndOfGameViewTest, TheResultControlStaysHiddenBehindAnotherPanel) {
  PlayAllButTheLastLine();
  Drag(14, 15);
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  Controller().ShowSettingsPanel(true);  // hides the game-over panel first
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kGameOverPanel));
  EXPECT_FALSE(Active(kResult));
  Controller().ShowSettingsPanel(false);
  RunSeconds(0.5);
  EXPECT_TRUE(Active(kResult));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
