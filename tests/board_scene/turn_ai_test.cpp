// The computer's turn against the fake engine: thinking waits, the stop request, the pace of
// its lines, scoring, empty and unmatched answers, and leaving the scene during a search.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "board_scene_fixture.h"
#include "fake_tsgame.h"
#include "platform/sprite.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using FakeTsGame::Search;
using testing::ElementsAre;

constexpr double kStep = 1.0 / 60.0;  // the headless frame step
constexpr double kEps = 1e-6;
const std::string kTurn = "/CanvasFront/Scores/TurnInfoText";

// Engine records (s, t, direction) of segments on a board of side 5.
constexpr int32_t H = 0, V = 1;
const std::vector<int32_t> kSeg0_1 = {1, 0, H};
const std::vector<int32_t> kSeg1_2 = {2, 0, H};
const std::vector<int32_t> kSeg1_6 = {1, 1, V};
const std::vector<int32_t> kSeg10_11 = {1, 2, H};

std::vector<int32_t> Answer(std::initializer_list<std::vector<int32_t>> records) {
  std::vector<int32_t> words = {static_cast<int32_t>(records.size())};
  for (const auto& record : records) words.insert(words.end(), record.begin(), record.end());
  return words;
}

size_t CallCount(const char* function) {
  return FakeTsGame::CallsOf(function).size();
}

class TurnAITest : public BoardSceneFixture {
 protected:
  void Start(int aiPlayer, int aiTime = 1, bool soundEffects = true) {
    StartGame({.mode = GameMode::SinglePlayer,
               .aiTime = aiTime,
               .soundEffects = soundEffects,
               .aiPlayer = aiPlayer});
  }
  // A segment drawn before the turn, scoring nothing.
  void Predraw(int a, int b) {
    Board().TruthTable().MakeFalse(a, b);
    const Model::Segment segment = Board().Segments().At(a, b);
    for (auto& square : Board().Squares()) square.DrawSegment(segment);
  }
  // Virtual time once `done` holds.
  double TimeWhen(const std::function<bool()>& done) {
    RunUntil(done);
    return App().Time();
  }
  double TimeOfLine(size_t count) {
    return TimeWhen([&] { return Lines().size() >= count; });
  }
  // Lets the computer's search return once it has begun in the fake engine: a release or a stop
  // that comes before (the worker thread may start late on a loaded machine) would be lost.
  void ReleaseTheSearch() {
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
    FakeTsGame::ReleaseSearches();
  }
  Platform::Color BoxColor(int square) {
    return Square(square).Get("Background").Get<Platform::Sprite>().GetColor();
  }
};

class ThinkingTimeTest : public TurnAITest, public testing::WithParamInterface<int> {};

TEST_P(ThinkingTimeTest, TheStopComesAfterTenWaitsPerSecondOfAiTime) {
  const int aiTime = GetParam();
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  Start(/*aiPlayer=*/1, aiTime);
  const double start = App().Time();
  ASSERT_TRUE(Controller().IsAIPlaying());
  // The stop must find the search begun, or the fake forgets it as the engine does; the virtual
  // clock stands still meanwhile.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));

  const double stop = TimeWhen([] { return CallCount("TsGame_MyMoveStop") > 0; });
  EXPECT_GE(stop - start, aiTime - kEps);
  EXPECT_LE(stop - start, aiTime + aiTime * 10 * kStep + kStep);
  FinishComputerTurn();
  EXPECT_EQ(CallCount("TsGame_MyMove"), 1u);
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 1u);
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
}

INSTANTIATE_TEST_SUITE_P(AiTimes, ThinkingTimeTest, testing::Values(1, 10));

TEST_F(TurnAITest, ASearchEndingEarlyIsStillStoppedOnceAndDrawnHalfASecondLater) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  FakeTsGame::SetBuffer(Answer({kSeg0_1}));
  Start(/*aiPlayer=*/1, /*aiTime=*/5);
  RunSeconds(0.25);
  ReleaseTheSearch();
  WaitForSearchesToEnd();
  const double ended = App().Time();

  const double stop = TimeWhen([] { return CallCount("TsGame_MyMoveStop") > 0; });
  EXPECT_LE(stop - ended, 0.1 + kStep + kEps);  // the next check of the thinking wait
  const double line = TimeOfLine(1);
  EXPECT_GE(line - stop, 0.5 - kEps);
  EXPECT_LE(line - stop, 0.5 + kStep + kEps);  // no stop wait
  FinishComputerTurn();
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 1u);
}

// Ten waits per second of this time pass 32 bits: the count must not wrap round to a stop at once.
TEST_F(TurnAITest, AStoredAiTimeBeyondThirtyTwoBitsOfWaitsKeepsThinking) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  FakeTsGame::SetBuffer(Answer({kSeg0_1}));
  Start(/*aiPlayer=*/1, /*aiTime=*/300'000'000);
  RunSeconds(2);
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 0u);
  EXPECT_TRUE(Controller().IsAIPlaying());
  ReleaseTheSearch();
  FinishComputerTurn();
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 1u);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(TurnAITest, SegmentsComeHalfASecondApartAndScoreLikeAHumanMove) {
  FakeTsGame::SetBuffer(Answer({kSeg0_1, kSeg1_2, kSeg10_11}));
  Start(/*aiPlayer=*/1);
  for (auto [a, b] : {std::pair{0, 5}, {5, 6}, {1, 6}, {6, 7}, {2, 7}}) Predraw(a, b);

  const double first = TimeOfLine(1);
  EXPECT_EQ(Board().Player1Score(), 1);
  EXPECT_EQ(TextAt(kTurn), "Computer plays again");
  const double second = TimeOfLine(2);
  EXPECT_EQ(Board().Player1Score(), 2);
  EXPECT_EQ(TextAt(kTurn), "Computer plays again");
  const double third = TimeOfLine(3);
  EXPECT_NEAR(second - first, 0.5, kStep + kEps);
  EXPECT_NEAR(third - second, 0.5, kStep + kEps);

  EXPECT_FALSE(Controller().IsAIPlaying());
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
  EXPECT_EQ(TextAt(kTurn), "Your turn to play");
  EXPECT_EQ(Board().Player1Score(), 2);
  // The computer keeps the right seat's blue even when it starts.
  EXPECT_EQ(Lines().back()->GetMaterial()->name, "Player2Line");
  EXPECT_THAT(Sounds(), ElementsAre("ai", "ai", "ai"));
  EXPECT_FALSE(Board().TruthTable().IsTrue(10, 11));
  EXPECT_TRUE(CallCount("TsGame_AddLine") == 0);  // its own lines are never reported back
}

TEST_F(TurnAITest, TheComputerAsPlayer2ScoresTwoBoxesWithOneBlueLine) {
  FakeTsGame::SetBuffer(Answer({kSeg1_6}));
  Start(/*aiPlayer=*/2);
  for (auto [a, b] : {std::pair{0, 1}, {0, 5}, {5, 6}, {1, 2}, {2, 7}, {6, 7}}) Predraw(a, b);
  Drag(20, 21);  // the human passes the turn
  RunFrames(1);
  ASSERT_TRUE(Controller().IsAIPlaying());
  FinishComputerTurn();

  EXPECT_EQ(Board().Player2Score(), 2);
  EXPECT_EQ(Board().Player1Score(), 0);
  const Platform::Color blue = Platform::Color::FromBytes(91, 122, 233, 255);
  EXPECT_EQ(BoxColor(1), blue);
  EXPECT_EQ(BoxColor(2), blue);
  EXPECT_EQ(Lines().back()->GetMaterial()->name, "Player2Line");
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player2ScorePanel/PlayerScoreText"), "2");
}

TEST_F(TurnAITest, WithEffectsOffThePaceIsTheSame) {
  FakeTsGame::SetBuffer(Answer({kSeg0_1, kSeg10_11}));
  Start(/*aiPlayer=*/1, 1, /*soundEffects=*/false);
  const double first = TimeOfLine(1);
  const double second = TimeOfLine(2);
  EXPECT_NEAR(second - first, 0.5, kStep + kEps);
  EXPECT_THAT(Sounds(), testing::IsEmpty());
}

struct EmptyCase {
  const char* name;
  std::optional<std::vector<int32_t>> buffer;
};

class EmptyAnswerTest : public TurnAITest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyAnswerTest, DrawsNothingAndPassesTheTurnAtOnce) {
  FakeTsGame::SetBuffer(GetParam().buffer);
  Start(/*aiPlayer=*/1);
  // The fake search returns at once, but its thread may start late on a loaded machine while
  // frames run on: let it end before the virtual clock moves, so the stop wait is not counted.
  WaitForSearchesToEnd();
  const double stop = TimeWhen([] { return CallCount("TsGame_MyMoveStop") > 0; });
  const double passed = TimeWhen([this] { return !Controller().IsAIPlaying(); });
  EXPECT_LE(passed - stop, 0.1 + kStep + kEps);  // at most the stop wait
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
  EXPECT_TRUE(Lines().empty());
  EXPECT_THAT(Sounds(), testing::IsEmpty());
  EXPECT_EQ(TextAt(kTurn), "Your turn to play");
}

INSTANTIATE_TEST_SUITE_P(Answers, EmptyAnswerTest,
                         testing::Values(EmptyCase{"NullBuffer", std::nullopt},
                                         EmptyCase{"CountZero", std::vector<int32_t>{0, 1, 0, 0}},
                                         EmptyCase{"CountMinusOne",
                                                   std::vector<int32_t>{-1, 1, 0, 0}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(TurnAITest, AnUnmatchedRecordDrawsALineOfNoLengthAndTheTurnGoesOn) {
  FakeTsGame::SetBuffer(Answer({{99, 0, H}, kSeg0_1}));
  Start(/*aiPlayer=*/1);
  FinishComputerTurn();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const Platform::Vector3 dot0 = Dot(0).Position();
  EXPECT_THAT(WorldPositions(*lines[0]),
              ElementsAre(NearPoint(Platform::Vector3{dot0.x, dot0.y, 0}),
                          NearPoint(Platform::Vector3{dot0.x, dot0.y, 0})));
  EXPECT_FALSE(Board().TruthTable().IsTrue(0, 1));
  EXPECT_TRUE(Board().TruthTable().IsTrue(0, 5));
  EXPECT_EQ(Board().Squares().size(), 16u);
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
}

TEST_F(TurnAITest, TheTurnWaitsForASearchThatIgnoresTheStop) {
  FakeTsGame::SetSearch(Search::ReturnsAfter, std::chrono::minutes(1));
  FakeTsGame::SetBuffer(Answer({kSeg0_1}));
  Start(/*aiPlayer=*/1);
  // The search is under way before the AI time runs out: the turn sends it its one stop.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  RunSeconds(3);
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 1u);
  EXPECT_TRUE(Controller().IsAIPlaying());
  EXPECT_TRUE(Lines().empty());

  ReleaseTheSearch();
  FinishComputerTurn();
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Controller().CurrentPlayer(), 2);
}

TEST_F(TurnAITest, LeavingTheSceneDuringASearchDeletesTheEngineOnceAfterItReturns) {
  FakeTsGame::SetSearch(Search::ReturnsAfter, std::chrono::minutes(1));
  Start(/*aiPlayer=*/1);
  RunSeconds(0.3);
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));  // the search has begun
  App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
  RunFrames(2);
  ASSERT_EQ(App().CurrentScene().Find("/BoardSceneController"), nullptr);
  // Leaving asks the engine to stop; this search ignores it and returns when released.
  EXPECT_EQ(CallCount("TsGame_MyMoveStop"), 1u);

  ReleaseTheSearch();
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_Delete", 1));
  WaitForSearchesToEnd();
  const auto search = FakeTsGame::CallsOf("TsGame_MyMove");
  const auto deletes = FakeTsGame::CallsOf("TsGame_Delete");
  ASSERT_EQ(search.size(), 1u);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].handle, search[0].handle);
  // Released by the search thread itself, once its search had returned: no search still ran on
  // the handle when it was deleted, whenever that came.
  EXPECT_EQ(deletes[0].thread, search[0].thread);
  EXPECT_THAT(deletes[0].args, ElementsAre(0));
}

TEST_F(TurnAITest, ARestartDuringASearchStartsANewGameWhileTheOldSearchRunsOn) {
  FakeTsGame::SetSearch(Search::ReturnsAfter, std::chrono::minutes(1));
  Start(/*aiPlayer=*/1);
  // The restart comes once the search runs: an engine not searching yet may go at once.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  Controller().ReloadButtonEvent();
  RunSeconds(0.5);
  ASSERT_EQ(CallCount("TsGame_New"), 2u);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(CallCount("TsGame_Delete"), 0u);

  ReleaseTheSearch();
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_Delete", 1));
  const auto created = FakeTsGame::CallsOf("TsGame_New");
  const auto deleted = FakeTsGame::CallsOf("TsGame_Delete");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].handle, created[0].handle);  // only the abandoned game's engine
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
