// Move input and line drawing: drags between dots, refused lines, scoring, the turn, and what
// the engine is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board_scene_fixture.h"
#include "fake_tsgame.h"
#include "platform/camera.h"
#include "platform/sprite.h"
#include "ui/exit_panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::ElementsAre;

// Plays moves by pressing, dragging and releasing the pointer over numbered dots, then checks the
// truth table of free segments, the drawn lines, scores, turn, sounds and the calls recorded by a
// fake engine. Dots are numbered row by row from 0, so on a board of size 5 dot 6 neighbours 1, 5,
// 7 and 11. The size counts dots per side, giving 16 boxes for 5 and 9 for 4. Box 1 lies between
// dots 0, 1, 5 and 6. An accepted line passes the turn unless it completes a box.
constexpr Platform::Color kRedBox = Platform::Color::FromBytes(255, 100, 100, 255);
constexpr Platform::Color kBlueBox = Platform::Color::FromBytes(91, 122, 233, 255);
constexpr Platform::Vector3 kOrigin{0, 0, 0};

class MovesTest : public BoardSceneFixture {
 protected:
  void Start(GameMode mode = GameMode::Multiplayer, int size = 5) {
    StartGame({.mode = mode, .boardSize = size, .aiPlayer = 2});
  }
  // The stroke that follows the pointer belongs to the dot where the drag began and is separate
  // from the finished lines that Lines() returns.
  Platform::LineStrip& DragLineOf(int dot) { return Dot(dot).Get<Platform::LineStrip>(); }
  const Platform::Material* MaterialOf(const Platform::LineStrip* line) {
    return line->GetMaterial().get();
  }
  bool TextShown(int square) { return Square(square).Get("Text").ActiveSelf(); }
  Platform::Color BoxColor(int square) {
    return Square(square).Get("Background").Get<Platform::Sprite>().GetColor();
  }
};

struct RefusedCase {
  const char* name;
  int from;
  int to;         // -1: released beside the board
  bool predrawn;  // the segment from-to is drawn first (by player 1, so player 2 is on turn)
};

class RefusedDragTest : public MovesTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDragTest, PlaysWrongMoveDrawsNothingAndClearsTheDragLine) {
  const RefusedCase& c = GetParam();
  Start();
  if (c.predrawn) Drag(c.from, c.to);
  // Lines and turn are recorded after the optional first drag, so the checks below measure only
  // what the refused one changes.
  const size_t lines = Lines().size();
  const int player = Controller().CurrentPlayer();
  // Drops the sounds of the first drag, as the exact list below must hold this drag's sounds
  // alone.
  Backend().RecordedAudio().ClearRecord();

  // Dot 6 still has free segments even when 6-7 is drawn, so the press is accepted with "move" and
  // the refusal comes at the release.
  PressDot(c.from);
  EXPECT_TRUE(Controller().IsDragging());
  if (c.to < 0)
    ReleaseAt({5, 5});
  else
    ReleaseDot(c.to);

  EXPECT_THAT(Sounds(), ElementsAre("move", "wrong"));
  EXPECT_EQ(Lines().size(), lines);
  EXPECT_EQ(Controller().CurrentPlayer(), player);
  EXPECT_EQ(Board().Player1Score() + Board().Player2Score(), 0);
  EXPECT_FALSE(Controller().IsDragging());
  // Both ends return to the origin, which leaves a stroke of no length on the dot.
  EXPECT_THAT(DragLineOf(c.from).Positions(), ElementsAre(kOrigin, kOrigin));

  // Besides the sound, the refused stroke is marked for a moment, from the start dot.
  Platform::SceneObject& mark = App().CurrentScene().Get("/RefusedMark");
  EXPECT_TRUE(mark.ActiveSelf());
  const Platform::Vector3 start = Dot(c.from).Position();
  EXPECT_EQ(mark.Get<Platform::LineStrip>().GetPosition(0),
            (Platform::Vector3{start.x, start.y, 0}));
  RunSeconds(BoardSceneController::kRefusalSeconds + 0.05);
  EXPECT_FALSE(mark.ActiveSelf());
}

// On five dots per row, 6 to 8 skips a dot in the same row, and 6 to 12 goes one row and one
// column on, so neither joins neighbours.
INSTANTIATE_TEST_SUITE_P(Releases, RefusedDragTest,
                         testing::Values(RefusedCase{"OnTheStartDot", 6, 6, false},
                                         RefusedCase{"TwoDotsAway", 6, 8, false},
                                         RefusedCase{"Diagonal", 6, 12, false},
                                         RefusedCase{"OverADrawnSegment", 6, 7, true},
                                         RefusedCase{"BesideTheBoard", 6, -1, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MovesTest, PressOnAFullDotRefusesAndPressBesideTheBoardDoesNothing) {
  Start();
  // Dot 0 is a corner with just two segments, to 1 and to 5. Taking both in the table makes it
  // full without drawing lines or passing the turn.
  Board().TruthTable().MakeFalse(0, 1);
  Board().TruthTable().MakeFalse(0, 5);
  PressDot(0);
  EXPECT_THAT(Sounds(), ElementsAre("wrong"));
  EXPECT_FALSE(Controller().IsDragging());
  Platform::SceneObject& mark = App().CurrentScene().Get("/RefusedMark");
  EXPECT_TRUE(mark.ActiveSelf());  // the full dot is marked
  EXPECT_EQ(mark.Position().x, Dot(0).Position().x);
  EXPECT_EQ(mark.Position().y, Dot(0).Position().y);
  RunSeconds(BoardSceneController::kRefusalSeconds + 0.05);
  EXPECT_FALSE(mark.ActiveSelf());

  Backend().RecordedAudio().ClearRecord();
  PressAt({5, 5});
  EXPECT_THAT(Sounds(), ElementsAre());
  EXPECT_FALSE(Controller().IsDragging());
}

TEST_F(MovesTest, TheDragLineStartsAtTheDotAndFollowsThePointer) {
  Start();
  PressDot(6);
  Platform::LineStrip& drag = DragLineOf(6);
  const Platform::Vector3 dot = Dot(6).Position();
  EXPECT_EQ(drag.GetPosition(0), (Platform::Vector3{dot.x, dot.y, 0}));
  EXPECT_EQ(drag.GetMaterial()->name, "Player1Line");

  Backend().MovePointer({200, 300});
  RunFrames(1);
  // The pointer is given in screen coordinates, so the expected end goes through the same camera;
  // its depth is then set to 0, the plane of the lines.
  const Platform::Vector3 pointer = App().MainCamera()->ScreenToWorldPoint({200, 300, 0});
  EXPECT_EQ(drag.GetPosition(1), (Platform::Vector3{pointer.x, pointer.y, 0}));
}

TEST_F(MovesTest, ADragInEitherDirectionDrawsTheSameSegmentAndPassesTheTurn) {
  Start();
  Drag(6, 1);
  // The first sound belongs to the press on the dot, the second to the accepted release.
  EXPECT_THAT(Sounds(), ElementsAre("move", "move"));
  // The table is asked with the lower dot first, although the drag ran from 6 to 1. The drawn line
  // itself keeps the direction of the drag.
  EXPECT_FALSE(Board().TruthTable().IsTrue(1, 6));
  ASSERT_EQ(Lines().size(), 1u);
  const Platform::Vector3 from = Dot(6).Position(), to = Dot(1).Position();
  EXPECT_THAT(WorldPositions(*Lines()[0]),
              ElementsAre(NearPoint(Platform::Vector3{from.x, from.y, 0}),
                          NearPoint(Platform::Vector3{to.x, to.y, 0})));
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), "Player 2's turn to play");

  Drag(1, 6);  // the same segment again: refused
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
}

TEST_F(MovesTest, CompletingABoxScoresItAndKeepsTheTurn) {
  Start();
  Drag(0, 1);  // player 1
  Drag(5, 6);  // player 2
  Drag(0, 5);  // player 1
  Drag(1, 6);  // player 2 completes box 1
  EXPECT_EQ(Board().Player2Score(), 1);
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
  EXPECT_EQ(BoxColor(1), kBlueBox);
  // A taken box loses its text, while its neighbour, box 2, still shows one.
  EXPECT_FALSE(TextShown(1));
  EXPECT_TRUE(TextShown(2));
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player2ScorePanel/PlayerScoreText"), "1");
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), "Player 2 plays again");
  // Size 5 gives 4 x 4 = 16 squares, and a completed one is removed from the list. The list
  // running empty is what ends the game.
  EXPECT_EQ(Board().Squares().size(), 15u);
}

TEST_F(MovesTest, OneLineCompletingTwoBoxesScoresBoth) {
  Start();
  // Draws three sides each of boxes 1 and 2, leaving out their common side 1-6. None of the six
  // lines completes a box, so the turn passes six times and is back with player 1.
  for (auto [a, b] : {std::pair{0, 1}, {5, 6}, {0, 5}, {1, 2}, {6, 7}, {2, 7}}) Drag(a, b);
  ASSERT_EQ(Controller().CurrentPlayer(), 1);
  Drag(1, 6);
  EXPECT_EQ(Board().Player1Score(), 2);
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
  EXPECT_EQ(BoxColor(1), kRedBox);
  EXPECT_EQ(BoxColor(2), kRedBox);
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player1ScorePanel/PlayerScoreText"), "2");
}

TEST_F(MovesTest, OnlyTheNewestLineShowsItsPlayersMaterial) {
  Start();
  Drag(0, 1);  // player 1
  Drag(5, 6);  // player 2
  Drag(2, 3);  // player 1
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  // A line takes its player's material when drawn and turns neutral once a newer one follows.
  EXPECT_EQ(lines[0]->GetMaterial()->name, "NeutralLine");
  EXPECT_EQ(lines[1]->GetMaterial()->name, "NeutralLine");
  EXPECT_EQ(lines[2]->GetMaterial()->name, "Player1Line");
  EXPECT_EQ(lines[2]->StartWidth(), 0.1f);
  EXPECT_EQ(lines[2]->SortingOrder(), 1);
}

TEST_F(MovesTest, WhileAPanelIsShownPressesWaitButQueuedActionsRun) {
  Start();
  App().CurrentScene().Get("/CanvasFront/ExitPanel").Get<ExitPanelController>().ShowPanel();
  int ran = 0;
  auto& queue = Controller().ExecuteOnMainThread();
  // The first action enqueues a second while it is running. Both must have run by the end of the
  // press, so the queue has to accept new work while it is being emptied.
  queue.Enqueue([&] {
    ++ran;
    queue.Enqueue([&] { ++ran; });
  });
  PressDot(6);
  EXPECT_EQ(ran, 2);
  // One log entry is expected for each action taken from the queue.
  EXPECT_EQ(LogCount("_executeOnMainThread.Dequeue"), 2);
  EXPECT_FALSE(Controller().IsDragging());
  EXPECT_THAT(Sounds(), ElementsAre());
}

TEST_F(MovesTest, TheOnlineBoardTakesNoInput) {
  Start(GameMode::Online);
  PressDot(6);
  EXPECT_FALSE(Controller().IsDragging());
  EXPECT_THAT(Sounds(), ElementsAre());
}

TEST_F(MovesTest, TheLastBoxEndsTheGameOnceTheLastLineHasBeenInView) {
  Start(GameMode::Multiplayer, 4);
  std::vector<std::pair<int, int>> segments;
  // Lists each segment of the 4 x 4 board once: to the right except from the last column, and down
  // except from the last row. Dot 0 gives 0-1 and 0-4, dot 3 only 3-7, dot 15 none; 24 in all.
  for (int dot = 0; dot < 16; ++dot) {
    if (dot % 4 != 3) segments.emplace_back(dot, dot + 1);
    if (dot < 12) segments.emplace_back(dot, dot + 4);
  }
  for (auto [a, b] : segments) Drag(a, b);
  EXPECT_TRUE(Board().Squares().empty());
  // The last box is taken at once, but the end of the game is held back so that the last line can
  // be seen.
  EXPECT_FALSE(Controller().IsGameOver());
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.1);
  EXPECT_TRUE(Controller().IsGameOver());
  // Size 4 has 3 x 3 = 9 boxes, and each belongs to one player, however the turns fell.
  EXPECT_EQ(Board().Player1Score() + Board().Player2Score(), 9);
}

class SinglePlayerMovesTest : public MovesTest {};

TEST_F(SinglePlayerMovesTest, TheEngineIsToldEveryHumanLineAndOnlyThose) {
  // The fake engine's answer is set before the game starts, so it is ready when the computer's
  // turn begins.
  FakeTsGame::SetBuffer(std::vector<int32_t>{1, 2, 0, 0});  // the computer joins dots 1 and 2
  Start(GameMode::SinglePlayer);
  ASSERT_EQ(Controller().AiPlayer(), 2);
  Drag(0, 1);  // (S 1, T 0, horizontal)
  // The drag passes the turn; this frame lets the controller begin the computer's move.
  RunFrames(1);
  ASSERT_TRUE(Controller().IsAIPlaying());

  // The computer's turn: the pointer is not read and the turn is started once.
  Backend().RecordedAudio().ClearRecord();
  Drag(10, 11);
  // Not even "wrong" is heard: input during the computer's turn is ignored, not refused.
  EXPECT_THAT(Sounds(), ElementsAre());
  FinishComputerTurn();
  // Frames went by while the computer was playing, yet its move may be requested only once.
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_MyMove").size(), 1u);
  EXPECT_FALSE(Board().TruthTable().IsTrue(1, 2));

  Drag(5, 10);  // (S 0, T 2, vertical)
  std::vector<std::vector<int32_t>> told;
  for (const auto& call : FakeTsGame::CallsOf("TsGame_AddLine")) told.push_back(call.args);
  EXPECT_THAT(told, ElementsAre(ElementsAre(1, 0, 0), ElementsAre(0, 2, 1)));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
