// The coach on the board: every line recorded, undo back to exactly the position before (board,
// scores, turn, drawn lines, boxes, engine), hint, and the saved game that the menu continues.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board_scene/review_controller.h"
#include "board_scene_fixture.h"
#include "common/scenes.h"
#include "fake_tsgame.h"
#include "i18n/composite_format.h"
#include "platform/button.h"
#include "platform/sprite.h"
#include "saved_game/saved_game.h"
#include "scenes/board_scene.h"
#include "ui/exit_panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::HasSubstr;
const std::string kTurn = "/CanvasFront/Scores/TurnInfoText";

// Everything of the position a player sees or the game keeps.
struct Snapshot {
  // One flag for each pair of dots a < b, in the order Take visits them: 120 flags on 4x4 dots.
  std::vector<bool> free;
  int32_t score1 = 0, score2 = 0, player = 0;
  // Indices of the squares the board still lists, in the board's order, so a change of order
  // counts as a difference too.
  std::vector<int32_t> open;
  std::vector<std::string> lines;  // ends and material of every drawn line, in order
  std::vector<std::string> squares;
  std::string turnLine;
  size_t recorded = 0;
  bool gameOver = false;
  // Compares every field, so a field added here joins the comparison by itself, but Take has to
  // fill it or it is equal everywhere.
  bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by its name and argument type and prints it when a comparison fails. It is
// a summary: two snapshots that differ only in their squares or in the ends of a line print the
// same text.
void PrintTo(const Snapshot& s, std::ostream* out) {
  *out << "player " << s.player << ", scores " << s.score1 << "-" << s.score2 << ", "
       << s.lines.size() << " lines, " << s.open.size() << " open boxes, \"" << s.turnLine << "\"";
}

class CoachTest : public BoardSceneFixture {
 protected:
  // Reads the model, the controller and the drawn objects alike, so an undo that restores the
  // board but leaves a line or a box colour on the screen is still caught.
  Snapshot Take() {
    Snapshot s;
    const int dots = Board().Size() * Board().Size();
    for (int a = 0; a < dots; ++a)
      for (int b = a + 1; b < dots; ++b) s.free.push_back(Board().TruthTable().IsTrue(a, b));
    s.score1 = Board().Player1Score();
    s.score2 = Board().Player2Score();
    s.player = Controller().CurrentPlayer();
    for (const auto& square : Board().Squares()) s.open.push_back(square.Index());
    // The ends are read in the board's own space, so where the board stands in the world does not
    // affect the comparison.
    for (Platform::LineStrip* line : Lines()) {
      std::ostringstream text;
      const auto a = line->GetPosition(0), b = line->GetPosition(1);
      text << a.x << "," << a.y << "-" << b.x << "," << b.y << " " << line->GetMaterial()->name;
      s.lines.push_back(text.str());
    }
    // Boxes count from 1, and n dots a side make (n - 1) squared of them: 1 to 9 on 4x4 dots.
    for (int i = 1; i <= (Board().Size() - 1) * (Board().Size() - 1); ++i) {
      Platform::SceneObject& square = Square(i);
      const auto color = square.Get("Background").Get<Platform::Sprite>().GetColor();
      std::ostringstream text;
      // The two flags print as 0 or 1, so a shown box with its text shown starts with "11",
      // followed by its background colour.
      text << square.ActiveSelf() << square.Get("Text").ActiveSelf() << " " << color.r << ","
           << color.g << "," << color.b;
      s.squares.push_back(text.str());
    }
    s.turnLine = TextAt(kTurn);
    s.recorded = Controller().Record()->Lines().size();
    s.gameOver = Controller().IsGameOver();
    return s;
  }

  // The computer's whole turn, from the frame that starts it.
  void ComputerTurn() {
    // The turn starts in a later frame than the human's line. Without this wait FinishComputerTurn
    // would find no turn in progress and return before the computer had moved.
    RunUntil([this] { return Controller().IsAIPlaying(); });
    FinishComputerTurn();
  }

  // Calls the button itself, with no pointer or focus involved; the frame lets the scene react.
  void PressButton(const std::string& path) {
    App().CurrentScene().Get(path).Get<Platform::Button>().Press();
    RunFrames(1);
  }

  // The lines the last engine made was told, as (s, t, direction).
  static std::vector<std::vector<int32_t>> LinesToldToLastEngine() {
    // Several engines can have been made in one test, so the lines are picked out by the handle of
    // the newest. At least one engine must exist.
    void* handle = FakeTsGame::CallsOf("TsGame_New").back().handle;
    std::vector<std::vector<int32_t>> told;
    for (const auto& call : FakeTsGame::CallsOf("TsGame_AddLine"))
      if (call.handle == handle) told.push_back(call.args);
    return told;
  }

  // In the same form as the arguments of TsGame_AddLine, so that the two lists can be compared
  // directly, order included.
  std::vector<std::vector<int32_t>> RecordedLines() {
    std::vector<std::vector<int32_t>> lines;
    for (const auto& line : Controller().Record()->Lines())
      lines.push_back(
          {line.segment.S(), line.segment.T(), static_cast<int32_t>(line.segment.Direction())});
    return lines;
  }
};

// Engine records on 4x4 dots.
constexpr int32_t H = 0, V = 1;
std::vector<int32_t> Answer(std::initializer_list<std::vector<int32_t>> records) {
  std::vector<int32_t> words = {static_cast<int32_t>(records.size())};
  for (const auto& record : records) words.insert(words.end(), record.begin(), record.end());
  return words;
}

TEST_F(CoachTest, RecordsEveryLineWithItsPlayerBoxesAndScores) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  // The players take turns until 1-5: it closes box 1 for player 2, who therefore also draws 2-3.
  for (auto [a, b] : {std::pair{0, 1}, {4, 5}, {0, 4}, {1, 5}, {2, 3}}) Drag(a, b);
  const auto& lines = Controller().Record()->Lines();
  ASSERT_EQ(lines.size(), 5u);
  // The text has one row for each turn, not for each line: the last row holds both lines of player
  // 2, the capture v1.1 and then h3.0.
  EXPECT_EQ(Controller().Record()->ToText(),
            "# Tessellon game record, 4x4 dots\n1 h1.0\n2 h1.1\n1 v0.1\n2 v1.1,h3.0\n");
  EXPECT_EQ(lines[3].boxes, 1);
  EXPECT_EQ(lines[3].player2Score, 1);
}

// Two undos are tried from the same capture: one after the turn has passed on, and one while
// player 2 still has to play.
TEST_F(CoachTest, UndoInATwoPlayerGameTakesBackTheLastTurnExactly) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  EXPECT_FALSE(Controller().CanUndo()) << "nothing to undo";
  for (auto [a, b] : {std::pair{0, 1}, {4, 5}, {0, 4}}) Drag(a, b);
  // Player 2 is to move here with three sides of box 1 drawn, so this is the start of the turn
  // that both undos must lead back to.
  const Snapshot beforeCapture = Take();
  Drag(1, 5);  // player 2 completes box 1 and plays again
  const Snapshot afterCapture = Take();
  Drag(2, 3);
  ASSERT_EQ(Controller().CurrentPlayer(), 1);

  PressButton("/CanvasFront/Coach/UndoButton");  // the whole turn of player 2
  EXPECT_EQ(Take(), beforeCapture);
  Drag(1, 5);
  // Drawing the same line again must capture again: this would fail if the undo had left the box
  // closed or a score behind.
  EXPECT_EQ(Take(), afterCapture);
  Controller().Undo();  // a turn in progress: its lines so far
  EXPECT_EQ(Take(), beforeCapture);
}

TEST_F(CoachTest, UndoAtTheEndOfTheGameReopensIt) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  // Every line of the board in its order: the game runs to its end.
  std::vector<std::pair<int, int>> all;
  // The list is made before anything is drawn, while each line of the board is still free: 12
  // horizontal and 12 vertical ones on 4x4 dots.
  for (int a = 0; a < 16; ++a)
    for (int b = a + 1; b < 16; ++b)
      if (Board().TruthTable().IsTrue(a, b)) all.push_back({a, b});
  Snapshot beforeLastTurn;
  size_t lastTurnStart = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const auto turns = Controller().Record()->Turns();
    // A new turn begins when the last recorded turn belongs to the other player. If it belongs to
    // the player to move, that player has just captured and the turn goes on, so the snapshot is
    // kept. After the loop it shows the position before the game's last turn.
    if (turns.empty() || turns.back().player != Controller().CurrentPlayer()) {
      beforeLastTurn = Take();
      lastTurnStart = i;
    }
    Drag(all[i].first, all[i].second);
  }
  RunSeconds(3);
  ASSERT_TRUE(Controller().IsGameOver());
  ASSERT_TRUE(App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf());
  // The end of the game must not lock the undo: it has to remove the whole last turn, close the
  // result panel and make the game playable again.
  ASSERT_TRUE(Controller().CanUndo());
  Controller().Undo();
  RunSeconds(1);  // the panel's hide tween
  EXPECT_EQ(Take(), beforeLastTurn);
  EXPECT_EQ(Controller().Record()->Lines().size(), lastTurnStart);
  EXPECT_FALSE(App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf());
}

TEST_F(CoachTest, UndoAgainstTheComputerTakesBackItsRunOfCapturesAndRebuildsTheEngine) {
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiPlayer = 2});
  Drag(0, 1);
  FakeTsGame::SetBuffer(Answer({{1, 1, H}}));  // 4-5
  ComputerTurn();
  Drag(0, 4);
  FakeTsGame::SetBuffer(Answer({{2, 0, H}}));  // 1-2
  ComputerTurn();
  const Snapshot before = Take();
  const size_t enginesBefore = FakeTsGame::CallsOf("TsGame_New").size();
  // Box 1 now lacks only 1-5, and box 2 lacks 1-5 and 2-6.
  Drag(5, 6);  // boxes 1 and 2 now lie open for the computer
  // 1-5 closes box 1 and 2-6 closes box 2, each earning another line; 8-9 closes nothing and ends
  // the turn. The answer has to hold all three, since the computer's turn lasts until a line
  // without a box.
  FakeTsGame::SetBuffer(Answer({{1, 1, V}, {2, 1, V}, {1, 2, H}}));  // 1-5, 2-6, 8-9
  ComputerTurn();
  ASSERT_EQ(Board().Player2Score(), 2);
  ASSERT_EQ(Controller().CurrentPlayer(), 1);

  // One press takes back four lines: the three of the computer and the human's 5-6 before them, so
  // that the human is to move again.
  PressButton("/CanvasFront/Coach/UndoButton");
  EXPECT_EQ(Take(), before);
  ASSERT_EQ(FakeTsGame::CallsOf("TsGame_New").size(), enginesBefore + 1) << "a new engine";
  // An engine cannot be left with lines that are no longer on the board, so the new one is told
  // the remaining lines from the first, in the order they were played.
  EXPECT_EQ(LinesToldToLastEngine(), RecordedLines());
  EXPECT_EQ(RecordedLines(),
            (std::vector<std::vector<int32_t>>{{1, 0, H}, {1, 1, H}, {0, 1, V}, {2, 0, H}}));
}

TEST_F(CoachTest, UndoIsDisabledWhileTheComputerThinksAndWhenTheHumanHasNotPlayed) {
  // The fake holds its search until it is stopped or released, which keeps the computer thinking
  // for as long as the test needs to look at the buttons.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiTime = 5, .aiPlayer = 1});
  RunFrames(2);
  ASSERT_TRUE(Controller().IsAIPlaying());
  auto& undo = App().CurrentScene().Get("/CanvasFront/Coach/UndoButton").Get<Platform::Button>();
  EXPECT_FALSE(Controller().CanUndo());
  EXPECT_FALSE(undo.Interactable());
  // Set before the release, so the answer is in place when the search returns.
  FakeTsGame::SetBuffer(Answer({{1, 0, H}}));
  FakeTsGame::ReleaseSearches();
  FinishComputerTurn();
  EXPECT_FALSE(Controller().CanUndo()) << "only the computer has played";
  const Snapshot now = Take();
  // Pressed although it is disabled: the press must change nothing in the position.
  undo.Press();
  RunFrames(1);
  EXPECT_EQ(Take(), now);
  Drag(4, 5);
  RunFrames(2);  // the computer starts thinking
  ASSERT_TRUE(Controller().IsAIPlaying());
  EXPECT_FALSE(Controller().CanUndo());
  // Called past the button, so the controller itself has to refuse. The record keeps two lines,
  // the computer's 0-1 and the human's 4-5.
  Controller().Undo();
  EXPECT_EQ(Controller().Record()->Lines().size(), 2u);
}

TEST_F(CoachTest, HintShowsTheBestLineForAMomentAndIsCounted) {
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiTime = 5, .aiPlayer = 2});
  Drag(0, 1);
  FakeTsGame::SetBuffer(Answer({{1, 1, H}}));
  ComputerTurn();
  // Three lines, the second the best: v3.2 joins dots 7 and 11.
  FakeTsGame::SetLineValues(
      std::vector<int32_t>{3, 2, 0, 0, -1, -1, 3, 2, 1, 2, 2, 1, 3, 1, -9, 9});
  // The words before this are a count and then five for each line: s, t, direction and two values.
  // The best line has 2 as its fourth word. The third line has -9 there but 9 as its fifth, so
  // choosing by the wrong word would show another line.
  ASSERT_TRUE(Controller().CanHint());
  PressButton("/CanvasFront/Coach/HintButton");
  RunUntil([this] { return !Controller().IsHintThinking(); });
  RunFrames(1);
  EXPECT_EQ(Controller().HintsUsed(), 1);
  const auto asked = FakeTsGame::CallsOf("TsGame_LineValues");
  ASSERT_EQ(asked.size(), 1u);
  // The computer's own time is five seconds here, so the limit for hints is what decides.
  EXPECT_EQ(asked[0].args, std::vector<int32_t>{2000}) << "a hint takes at most two seconds";
  EXPECT_EQ(LinesToldToLastEngine(), RecordedLines()) << "asked at the position on the board";
  Platform::SceneObject* hint = OnBoard("CoachLine");
  ASSERT_NE(hint, nullptr);
  const auto& strip = hint->Get<Platform::LineStrip>();
  EXPECT_FLOAT_EQ(strip.WorldPosition(0).x, Dot(7).Position().x);
  EXPECT_FLOAT_EQ(strip.WorldPosition(0).y, Dot(7).Position().y);
  // The x of this end is not checked, as v3.2 is vertical and both its ends share one column.
  EXPECT_FLOAT_EQ(strip.WorldPosition(1).y, Dot(11).Position().y);
  // The hint is drawn as "CoachLine" and Lines() collects only objects named "Line", so the count
  // stays at the two lines played.
  EXPECT_EQ(Lines().size(), 2u) << "a hint draws no line of the game";
  RunSeconds(3);
  EXPECT_EQ(OnBoard("CoachLine"), nullptr) << "only for a moment";
}

// The coach's buttons are reached with the keys alone: Tab until the button has the focus,
// then Enter presses it.
// A hint shows that it is being sought (a turning ring on the hint button) and asks the engine
// for at most two seconds, whatever the computer's own time.
struct HintTimeCase {
  // The computer's time in seconds, as it is stored in the preferences; the search is expected to
  // get the smaller of this and two seconds, in milliseconds.
  int aiTime;
  int32_t milliseconds;
};

class HintTimeTest : public CoachTest, public testing::WithParamInterface<HintTimeCase> {};

TEST_P(HintTimeTest, AHintShowsItIsThinkingAndTakesAtMostTwoSeconds) {
  // With the search held, the ring can be looked at while the hint is certainly still being
  // sought.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame(
      {.mode = GameMode::SinglePlayer, .boardSize = 4, .aiTime = GetParam().aiTime, .aiPlayer = 2});
  const Platform::SceneObject& ring =
      App().CurrentScene().Get("/CanvasFront/Coach/HintButton/Thinking");
  EXPECT_FALSE(ring.ActiveSelf());
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 1, 0, 3, 0, 0});
  Controller().Hint();
  // Waits in real time for the worker thread to reach the engine; only then is there a call whose
  // time can be read.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_LineValues", 1));
  RunFrames(1);
  ASSERT_TRUE(Controller().IsHintThinking());
  EXPECT_TRUE(ring.ActiveSelf());
  const auto calls = FakeTsGame::CallsOf("TsGame_LineValues");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.at(0), GetParam().milliseconds);
  FakeTsGame::ReleaseSearches();
  RunUntil([this] { return !Controller().IsHintThinking(); });
  RunFrames(1);
  EXPECT_FALSE(ring.ActiveSelf());
}

// One case below the limit and two above it. The last argument names the cases 1s, 5s and 10s,
// which have to differ from each other for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(AiTimes, HintTimeTest,
                         testing::Values(HintTimeCase{1, 1000}, HintTimeCase{5, 2000},
                                         HintTimeCase{10, 2000}),
                         [](const auto& tc) { return std::to_string(tc.param.aiTime) + "s"; });

class CoachKeysTest : public CoachTest {
 protected:
  // Presses Tab once a frame, 40 times at most, so a button outside the Tab order fails the test
  // instead of hanging it. A button that already has the focus is pressed without any Tab. A
  // failure here ends only this helper.
  void TabToAndPress(const std::string& path) {
    const auto& button = App().CurrentScene().Get(path).Get<Platform::Button>();
    for (int i = 0; i < 40 && !button.KeyFocused(); ++i) {
      Backend().PressKey(Platform::Key::Tab);
      RunFrames(1);
    }
    ASSERT_TRUE(button.KeyFocused()) << path << " is never reached with Tab";
    Backend().PressKey(Platform::Key::Enter);
    RunFrames(1);
  }
};

TEST_F(CoachKeysTest, HintAndUndoArePressedWithTabAndEnter) {
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiTime = 5, .aiPlayer = 2});
  Drag(0, 1);
  FakeTsGame::SetBuffer(Answer({{1, 1, H}}));
  ComputerTurn();
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 3, 2, 1, 2, 2});
  TabToAndPress("/CanvasFront/Coach/HintButton");
  RunUntil([this] { return !Controller().IsHintThinking(); });
  EXPECT_EQ(Controller().HintsUsed(), 1);
  ASSERT_EQ(Controller().Record()->Lines().size(), 2u);
  TabToAndPress("/CanvasFront/Coach/UndoButton");
  EXPECT_TRUE(Controller().Record()->Lines().empty()) << "the human's turn and the reply";
}

TEST_F(CoachKeysTest, TheReviewIsOpenedSteppedAndClosedWithTabAndEnter) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  for (int a = 0; a < 16; ++a)
    for (int b = a + 1; b < 16; ++b)
      if (Board().TruthTable().IsTrue(a, b)) Drag(a, b);
  RunSeconds(3);  // the game-over panel's show tween
  ASSERT_TRUE(Controller().IsGameOver());
  TabToAndPress("/CanvasFront/GameOverPanel/ReviewButton");
  ASSERT_TRUE(Controller().IsReviewOpen());
  // The text is kept and compared rather than spelled out, so the test does not depend on the
  // wording or the language.
  const std::string first = TextAt("/CanvasFront/ReviewBar/TurnText");
  TabToAndPress("/CanvasFront/ReviewBar/Buttons/ForwardButton");
  EXPECT_NE(TextAt("/CanvasFront/ReviewBar/TurnText"), first) << "a step forward";
  TabToAndPress("/CanvasFront/ReviewBar/Buttons/StartButton");
  EXPECT_EQ(TextAt("/CanvasFront/ReviewBar/TurnText"), first);
  TabToAndPress("/CanvasFront/ReviewBar/Buttons/CloseButton");
  EXPECT_FALSE(Controller().IsReviewOpen());
}

// A whole game, reviewed with the fake engine answering each position (by the lines it was
// told) with a value of its own: every position searched is one before a turn, or the end, and
// each turn is judged from the position before it and the one after it.
TEST_F(CoachKeysTest, TheReviewJudgesEachTurnFromThePositionsAroundIt) {
  // Searches that start before the answers below are set must not return yet: the answers depend
  // on the finished record, which is known only once the game is over. The minute is cut short by
  // ReleaseSearches.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsAfter, std::chrono::minutes(1));
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  for (int a = 0; a < 16; ++a)
    for (int b = a + 1; b < 16; ++b)
      if (Board().TruthTable().IsTrue(a, b)) Drag(a, b);
  RunSeconds(3);  // the game-over panel's show tween
  ASSERT_TRUE(Controller().IsGameOver());
  // A copy, so that the expected values rest on the game as played whatever the review does with
  // the controller's record.
  const Model::GameRecord record = *Controller().Record();
  const size_t total = record.Lines().size();
  // Position k (k lines drawn) is worth worth(k) to its mover, through the line drawn next.
  auto worth = [total](size_t k) { return k == total ? 0 : static_cast<int32_t>(k % 4) - 1; };
  for (size_t k = 0; k < total; ++k) {
    const Model::Segment& next = record.Lines()[k].segment;
    // The answer is chosen by the number of lines an engine was told, so it does not matter in
    // which order the positions are searched. It holds one line, the one played next, with the
    // same number for both values.
    FakeTsGame::SetLineValuesAfter(
        k, {1, next.S(), next.T(), static_cast<int32_t>(next.Direction()), worth(k), worth(k)});
  }
  FakeTsGame::SetLineValuesAfter(total, {0});
  // The mode changes before the release, so searches that start afterwards answer at once instead
  // of being held as well.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsAtOnce);
  FakeTsGame::ReleaseSearches();
  const auto turns = record.Turns();
  RunUntil([&turns] {
    const auto searches = FakeTsGame::CallsOf("TsGame_LineValues");
    // One search for the position before each turn and one for the end. They must also have
    // returned, since a call is listed as soon as it begins.
    return searches.size() == turns.size() + 1 &&
           std::all_of(searches.begin(), searches.end(), [](const auto& c) { return c.returned; });
  });

  // The lines each search was told: the first k lines of the game, for k before each turn and at
  // the end.
  std::vector<size_t> searched;
  for (const FakeTsGame::Call& search : FakeTsGame::CallsOf("TsGame_LineValues")) {
    std::vector<std::vector<int32_t>> told;
    for (const FakeTsGame::Call& call : FakeTsGame::CallsOf("TsGame_AddLine"))
      if (call.handle == search.handle) told.push_back(call.args);
    // Checked before the loop, which uses the same index in the record.
    ASSERT_LE(told.size(), total);
    for (size_t i = 0; i < told.size(); ++i) {
      const Model::Segment& line = record.Lines()[i].segment;
      EXPECT_EQ(told[i],
                (std::vector<int32_t>{line.S(), line.T(), static_cast<int32_t>(line.Direction())}))
          << "line " << i << " told to the search of " << told.size() << " lines";
    }
    searched.push_back(told.size());
  }
  std::vector<size_t> expected = {total};
  for (const auto& turn : turns) expected.push_back(turn.first);
  // Both lists are sorted because the searches may start in any order; what counts is that each
  // position is searched exactly once.
  std::sort(searched.begin(), searched.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(searched, expected);

  // Each verdict, from worth before the turn, the boxes it took, and the opponent's worth after.
  TabToAndPress("/CanvasFront/GameOverPanel/ReviewButton");
  ASSERT_TRUE(Controller().IsReviewOpen());
  bool turnedYet = false;
  // Walks the review turn by turn, with i in step with the Forward presses at the end of the loop.
  for (size_t i = 0; i < turns.size(); ++i) {
    int32_t won = 0;
    for (size_t k = turns[i].first; k < turns[i].first + turns[i].count; ++k)
      won += record.Lines()[k].boxes;
    // The position after a turn is the start of the next one, or the end of the game for the last
    // turn.
    const size_t after = i + 1 < turns.size() ? turns[i + 1].first : total;
    const int32_t cost = std::max(0, worth(turns[i].first) - won + worth(after));
    // The fake's one line is the line drawn next: a turn's best line is its own first, so no
    // green line repeats it.
    std::string verdict = cost == 0 ? Text("CoachReviewBest")
                                    : FormatText(Text("CoachReviewLostPlainFormat"),
                                                 std::vector<FormatArgument>{cost});
    // Only the first turn that lost boxes gets the wording for the turning point; here it is the
    // second turn, with 0 - 0 + 1 = 1. Later losses keep the plain verdict.
    if (cost > 0 && !turnedYet) {
      turnedYet = true;
      verdict = FormatText(Text("CoachReviewTurnedFormat"), std::vector<FormatArgument>{verdict});
    }
    // Why (what the turn handed over, control) follows the verdict: its own tests say the words.
    EXPECT_EQ(TextAt("/CanvasFront/ReviewBar/VerdictText").substr(0, verdict.size()), verdict)
        << "turn " << i;
    EXPECT_EQ(OnBoard("CoachLine"), nullptr) << "turn " << i;
    // No press after the last turn, where there is nothing further to step to.
    if (i + 1 < turns.size()) TabToAndPress("/CanvasFront/ReviewBar/Buttons/ForwardButton");
  }
  EXPECT_TRUE(turnedYet) << "a game where some turn lost boxes";
}

class ReviewKeysTest : public CoachKeysTest {
 protected:
  // A whole two-player game on 4x4 dots, its result, and the review opened on its first turn.
  void OpenReview() {
    StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
    // Each pair is looked at once, just before it is drawn, so lines drawn earlier in the loop do
    // not disturb the walk.
    for (int a = 0; a < 16; ++a)
      for (int b = a + 1; b < 16; ++b)
        if (Board().TruthTable().IsTrue(a, b)) Drag(a, b);
    RunSeconds(3);
    ASSERT_TRUE(Controller().IsGameOver());
    Review().Open();
    ASSERT_TRUE(Controller().IsReviewOpen());
    // The arrow test steps to turn 2 and back, so it needs three turns or more.
    ASSERT_GE(Review().TurnCount(), 3u);
  }
  ReviewController& Review() {
    return App().CurrentScene().Get("/CanvasFront/ReviewBar").Get<ReviewController>();
  }
  void Press(Platform::Key key) {
    Backend().PressKey(key);
    RunFrames(1);
  }
};

// The arrows step through the review: Right and Left one turn, Down to the last, Up to the first;
// the texts follow.
TEST_F(ReviewKeysTest, TheArrowsStepThroughTheTurns) {
  OpenReview();
  // Turns are counted from 0, so the last one is one less than their number.
  const size_t last = Review().TurnCount() - 1;
  const std::string first = TextAt("/CanvasFront/ReviewBar/TurnText");
  Press(Platform::Key::Right);
  EXPECT_EQ(Review().TurnShown(), 1u);
  EXPECT_NE(TextAt("/CanvasFront/ReviewBar/TurnText"), first);
  Press(Platform::Key::Right);
  EXPECT_EQ(Review().TurnShown(), 2u);
  Press(Platform::Key::Left);
  EXPECT_EQ(Review().TurnShown(), 1u);
  Press(Platform::Key::Down);
  EXPECT_EQ(Review().TurnShown(), last);
  // At either end a further step must be ignored; it neither leaves the range nor wraps round to
  // the other end.
  Press(Platform::Key::Right);
  EXPECT_EQ(Review().TurnShown(), last) << "no step past the last turn";
  Press(Platform::Key::Up);
  EXPECT_EQ(Review().TurnShown(), 0u);
  EXPECT_EQ(TextAt("/CanvasFront/ReviewBar/TurnText"), first);
  Press(Platform::Key::Left);
  EXPECT_EQ(Review().TurnShown(), 0u);
}

// The restart button during the review asks first: No keeps the review where it was.
TEST_F(ReviewKeysTest, ARestartDuringTheReviewAsksFirst) {
  OpenReview();
  // Moves off turn 0, so that a review that was quietly opened afresh would show at the end of the
  // test.
  Press(Platform::Key::Right);
  Controller().ReloadButtonEvent();
  RunFrames(1);
  ASSERT_TRUE(App().CurrentScene().Get("/CanvasFront/RestartPanel").ActiveSelf());
  // A second for a restart to happen, if the button had started one without waiting for the
  // answer.
  RunSeconds(1);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::BoardScene));
  ASSERT_NE(App().CurrentScene().Find("/BoardSceneController"), nullptr);
  EXPECT_TRUE(Controller().IsReviewOpen()) << "the review is still there";
  App().CurrentScene().Get("/CanvasFront/RestartPanel").Get<ExitPanelController>().CancelButton();
  RunSeconds(0.5);
  EXPECT_TRUE(Controller().IsReviewOpen());
  EXPECT_EQ(Review().TurnShown(), 1u);
}

// Runs on preferences kept in a folder instead of in memory, so that a game is really written to a
// file and read back when the board scene is opened again.
class SavedGameTest : public CoachTest {
 protected:
  void SetUp() override {
    CoachTest::SetUp();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    _folder = std::filesystem::temp_directory_path() /
              ("tessellon_coach_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_folder);
    // The application made by the base class is destroyed first; a plain assignment would build
    // the new one while the old one still used the same backend.
    _app.reset();
    _app = std::make_unique<Platform::Application>(
        _backend, Platform::ApplicationOptions::PreferencesIn(_folder));
    // The scenes were registered with the application just destroyed, so the new one needs them
    // again.
    _app->Scenes().Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                            [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
    SceneData::RegisterBoardScene(_app->Scenes());
    // The request is not part of the application, so one left by an earlier test would still count
    // here.
    SavedGames::RequestResume(false);
  }
  void TearDown() override {
    // The application has to be gone before its folder is removed, or it could write there again.
    CoachTest::TearDown();
    std::filesystem::remove_all(_folder);
  }
  std::filesystem::path SaveFile() const { return _folder / SavedGames::kFileName; }
  void LeaveAndContinue() {
    _app->LoadScene(static_cast<int>(Scenes::MainMenuScene));
    RunFrames(2);
    // Asked for after the board scene was left and before it is loaded again, because the new
    // board scene is the one that acts on it.
    SavedGames::RequestResume(true);
    _app->LoadScene(static_cast<int>(Scenes::BoardScene));
    RunFrames(2);
  }
  std::filesystem::path _folder;
};

TEST_F(SavedGameTest, AGameLeftMidTurnContinuesExactly) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  // 1-5 closes box 1 for player 2, so the game is left in the middle of a turn: the save has to
  // keep who plays next, not just alternate the players.
  for (auto [a, b] : {std::pair{0, 1}, {4, 5}, {0, 4}, {1, 5}}) Drag(a, b);
  ASSERT_EQ(Controller().CurrentPlayer(), 2) << "player 2 plays again";
  const Snapshot before = Take();
  const std::string record = Controller().Record()->ToText();
  LeaveAndContinue();
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  EXPECT_EQ(Controller().Record()->ToText(), record);
  EXPECT_EQ(Take(), before);
  // 2-3 closes no box, so the turn resumed from the save ends here and passes to player 1.
  Drag(2, 3);  // and play goes on
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
}

TEST_F(SavedGameTest, AGameAgainstTheComputerKeepsItsSidesHintsAndEngine) {
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiPlayer = 2});
  Drag(0, 1);
  FakeTsGame::SetBuffer(Answer({{1, 1, H}}));
  ComputerTurn();
  FakeTsGame::SetLineValues(std::vector<int32_t>{1, 1, 0, 3, 0, 0});
  Controller().Hint();
  RunUntil([this] { return !Controller().IsHintThinking(); });
  const Snapshot before = Take();
  SeedForAiPlayer(App(), 1);  // a fresh draw would give the computer the other side
  LeaveAndContinue();
  EXPECT_EQ(Controller().AiPlayer(), 2);
  EXPECT_EQ(Controller().HintsUsed(), 1);
  EXPECT_EQ(Take(), before);
  // The scene loaded again has an engine of its own, which must be told the two saved lines before
  // it can answer for this position.
  EXPECT_EQ(LinesToldToLastEngine(), RecordedLines());
}

// Who begins is said at the start of a game, not when one with lines drawn is continued.
TEST_F(SavedGameTest, AContinuedGameSaysNothingOfWhoStarts) {
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = 4, .aiPlayer = 2});
  // Checked first so that the last line means something: the notice does appear in a new game with
  // these settings.
  ASSERT_TRUE(App().CurrentScene().Get("/CanvasFront/StartNotice").ActiveSelf());
  Drag(0, 1);
  FakeTsGame::SetBuffer(Answer({{1, 1, H}}));
  ComputerTurn();
  LeaveAndContinue();
  // Makes sure the game was really continued; a new game would have an empty record.
  ASSERT_FALSE(Controller().Record()->Empty());
  EXPECT_FALSE(App().CurrentScene().Get("/CanvasFront/StartNotice").ActiveSelf());
}

TEST_F(SavedGameTest, ADamagedSaveGivesANewGameAndAWarning) {
  // SetUp removed the folder, and here the file is written before the game has stored anything.
  std::filesystem::create_directories(_folder);
  // The JSON is well formed and each field is in range; the fault is in the record, where player 1
  // draws 0-1, takes no box and then draws again. So the save is turned down only when the game is
  // replayed.
  std::ofstream(SaveFile()) << "{\"version\": 1, \"mode\": 1, \"boardSize\": 4, \"aiPlayer\": -1, "
                               "\"hintsUsed\": 0, \"record\": \"1 h1.0\\n1 h2.0\\n\"}";
  SavedGames::RequestResume(true);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  RunFrames(1);
  EXPECT_TRUE(Controller().Record()->Empty());
  EXPECT_EQ(Lines().size(), 0u);
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
  // The damaged file is moved aside under another name rather than deleted, and it no longer
  // stands where the next game is saved.
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  EXPECT_TRUE(std::filesystem::exists(SaveFile().string() + ".damaged"));
  const auto log = App().Log().Lines();
  // Both phrases must be in the same log line, so the warning names the saved game together with
  // the reason.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("saved game") != std::string::npos &&
           line.find("plays two turns in a row") != std::string::npos;
  }));
  EXPECT_TRUE(App().CurrentScene().Get("/CanvasFront/Coach/NoticeText").ActiveSelf());
  EXPECT_EQ(TextAt("/CanvasFront/Coach/NoticeText/Text"), Text("CoachSaveSetAside"));
}

TEST(SavedGameTextTest, RefusesWhatIsNotAGameToContinue) {
  const std::string good =
      R"({"version": 1, "mode": 0, "boardSize": 5, "aiPlayer": 2, "hintsUsed": 3, "record": "1 h1.0\n"})";
  ASSERT_TRUE(SavedGames::FromText(good));
  EXPECT_EQ(SavedGames::FromText(good)->hintsUsed, 3);
  struct Case {
    std::string text, reason;
  };
  // From the wrong game mode on, each text is complete and has a single wrong value, so the reason
  // reported must come from that value. The shorter texts show the order of the checks: a wrong
  // version is reported before any missing field.
  const std::vector<Case> cases = {
      {"", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"version": 2})", "version"},
      {R"({"version": 1, "mode": 0})", "missing"},
      {R"({"version": 1, "mode": 2, "boardSize": 5, "aiPlayer": -1, "hintsUsed": 0, "record": ""})",
       "game mode"},
      {R"({"version": 1, "mode": 0, "boardSize": 5, "aiPlayer": 3, "hintsUsed": 0, "record": ""})",
       "computer"},
      {R"({"version": 1, "mode": 1, "boardSize": 7, "aiPlayer": -1, "hintsUsed": 0, "record": ""})",
       "board size"},
      {R"({"version": 1, "mode": 1, "boardSize": 4, "aiPlayer": -1, "hintsUsed": -1, "record": ""})",
       "hint"},
      {R"({"version": 1, "mode": 1, "boardSize": 4, "aiPlayer": -1, "hintsUsed": 0, "record": "1 h9.0"})",
       "does not replay"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SavedGames::FromText(c.text, &error)) << c.text;
    // Being refused is not enough: a text turned down for another reason than its own would hide a
    // check that does not work.
    EXPECT_THAT(error, HasSubstr(c.reason)) << c.text;
  }
  // A finished game is not offered; one just begun is.
  SavedGame game;
  game.mode = GameMode::Multiplayer;
  game.record = Model::GameRecord(4);
  // The record is still empty, and that alone must not make the game unfit to continue.
  ASSERT_TRUE(SavedGames::FromText(SavedGames::ToText(game)));
  Model::Board board(4);
  // A second board that nothing is drawn on, so the list walked by the loop does not change while
  // `board` is filled.
  const Model::Board empty(4);
  int32_t player = 1;
  for (const Model::Segment& line : empty.Segments()) {
    // Entries that start and end at the same dot are not lines and cannot be drawn.
    if (line.StartPoint() == line.EndPoint()) continue;
    const auto boxes = static_cast<int32_t>(board.DrawSegment(line, player).size());
    // The scores are read after the line was drawn, so they include its boxes, as the record
    // expects when it is replayed.
    game.record.Append(player, line, boxes, board.Player1Score(), board.Player2Score());
    // A line without a box passes the turn, 3 - 1 = 2 and 3 - 2 = 1; a capture keeps it. Otherwise
    // the record would be refused for its turns and not for being finished.
    if (boxes == 0) player = 3 - player;
  }
  std::string error;
  EXPECT_FALSE(SavedGames::FromText(SavedGames::ToText(game), &error));
  EXPECT_THAT(error, HasSubstr("already over"));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
