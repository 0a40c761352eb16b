// The board's part in the player's records: a finished game counted once in records.json, and a
// game of the records opened again straight in its review, counted nowhere and saved nowhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board_scene/review_controller.h"
#include "board_scene_fixture.h"
#include "common/scenes.h"
#include "finished_games.h"
#include "platform/local_ad_network.h"
#include "records/records_file.h"
#include "records/review_request.h"
#include "saved_game/saved_game.h"
#include "scenes/board_scene.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;
using Records::Outcome;

// Plays games on the board to their result and then reads the records back from disk to see what
// was counted. Each test works in its own folder, where the application keeps its preferences, so
// records and a saved game can be laid down before the board starts and read after it. A resume or
// a review is requested before StartGame, because the board acts on it as it opens. A finished
// game adds one entry to the tally and the recent list, even when undone and finished again, while
// a reviewed game leaves the records and the saved game as they were.
class BoardRecordsTest : public BoardSceneFixture {
 protected:
  void SetUp() override {
    BoardSceneFixture::SetUp();
    // The process id and the test name keep parallel runs out of each other's files. A
    // parameterised test's name holds a slash, so its folder is a nested one.
    _folder =
        fs::temp_directory_path() / ("tessellon_board_records_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_folder);
    // The old application goes before its successor is built on the same backend; assignment alone
    // would build the new one while the old was still alive.
    _app.reset();
    _app = std::make_unique<Platform::Application>(
        _backend, Platform::ApplicationOptions::PreferencesIn(_folder));
    _app->Scenes().Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                            [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
    SceneData::RegisterBoardScene(_app->Scenes());
    // Both requests are kept outside the application, so one left by an earlier test would change
    // how the next board opens.
    SavedGames::RequestResume(false);
    Records::TakeReviewRequest();
  }
  void TearDown() override {
    BoardSceneFixture::TearDown();
    Records::TakeReviewRequest();
    fs::remove_all(_folder);
  }
  fs::path RecordsPath() const { return _folder / Records::kFileName; }
  // Reads the file afresh on each call, so a test sees what reached the disk.
  Records::GameRecords Kept() const { return Records::RecordsFile(RecordsPath()).Records(); }

  // Every line of the 4x4 board, in dot order, to the end of the game and its result.
  void PlayToTheEnd() {
    // Dots are numbered row by row, 0 to 15. A dot outside the last column has a line to its
    // right, and one above the last row a line down: dot 5 gives 5-6 and 5-9, dot 15 neither, 24
    // lines in all. Lines already drawn are passed over, so the helper can also finish a game that
    // was taken back.
    for (int dot = 0; dot < 16; ++dot) {
      if (dot % 4 != 3 && Board().TruthTable().IsTrue(dot, dot + 1)) Drag(dot, dot + 1);
      if (dot < 12 && Board().TruthTable().IsTrue(dot, dot + 4)) Drag(dot, dot + 4);
    }
    ASSERT_TRUE(Board().Squares().empty());
    RunSeconds(BoardSceneController::kLastLineSeconds + 0.5);
    ASSERT_TRUE(Controller().IsGameOver());
  }
  int AdCount(const std::string& what) {
    int count = 0;
    for (const auto& record : Backend().LocalAds().Records()) count += record.what == what;
    return count;
  }
  ReviewController& Review() {
    return App().CurrentScene().Get("/CanvasFront/ReviewBar").Get<ReviewController>();
  }

  fs::path _folder;
};

TEST_F(BoardRecordsTest, AFinishedGameIsCountedOnceWithItsWholeRecord) {
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  PlayToTheEnd();
  // A copy, taken before the undo below changes the game.
  const Model::GameRecord played = *Controller().Record();
  Records::GameRecords kept = Kept();
  // The key is mode, size and level; a game without the computer goes under level 0.
  const Records::TallyKey key{GameMode::Multiplayer, 4, 0};
  EXPECT_EQ(kept.TallyOf(key).Games(), 1);
  // Nine boxes cannot be shared equally, so there is no draw to allow for; the tally is seen from
  // player 1's side.
  const bool firstWon = played.Player1Score() > played.Player2Score();
  EXPECT_EQ(kept.TallyOf(key).wins, firstWon ? 1 : 0);
  ASSERT_EQ(kept.Recent().size(), 1u);
  EXPECT_EQ(kept.Recent()[0].record, played);
  EXPECT_EQ(kept.Recent()[0].aiPlayer, -1);

  // Taken back at its end and finished again: still the one game, with its first result.
  Controller().Undo();
  RunSeconds(1);
  // Without a reopened game the second run would have no line to draw and would prove nothing.
  ASSERT_FALSE(Controller().IsGameOver());
  PlayToTheEnd();
  kept = Kept();
  EXPECT_EQ(kept.TallyOf(key).Games(), 1);
  EXPECT_EQ(kept.Recent().size(), 1u);
}

// A game against the computer, its last line the player's: counted from the player's side at the
// level in force, whichever side the computer played.
struct ComputerCase {
  const char* name;
  int32_t size;
  int32_t aiPlayer;
  // The boxes of seat 1, whoever plays there, while the outcome and margin are the human's. In
  // WonAsPlayer2 the computer has 3 of the 9 boxes, so the human has 6 and wins by 3.
  int32_t player1Boxes;
  Outcome outcome;
  int32_t margin;
};

void PrintTo(const ComputerCase& c, std::ostream* os) {
  *os << c.name;
}

class BoardRecordsComputerTest : public BoardRecordsTest,
                                 public testing::WithParamInterface<ComputerCase> {};

TEST_P(BoardRecordsComputerTest, IsCountedFromThePlayersSide) {
  const ComputerCase& c = GetParam();
  // The seats are 1 and 2, so subtracting from 3 gives the other one.
  const int32_t human = 3 - c.aiPlayer;
  const Model::GameRecord whole = GameWithScore(c.size, c.player1Boxes, human);
  ASSERT_FALSE(whole.Empty());
  // The game saved with its last line still to draw.
  SavedGame saved;
  saved.mode = GameMode::SinglePlayer;
  saved.aiPlayer = c.aiPlayer;
  saved.record = whole;
  // A 4x4 game of 24 lines keeps 23, which leaves one drag to finish it.
  saved.record.Truncate(whole.Lines().size() - 1);
  fs::create_directories(_folder);
  ASSERT_TRUE(SavedGames::Write(_folder / SavedGames::kFileName, saved));
  // Must precede StartGame. The computer's seat is not given there: it comes from the saved game,
  // as the check of the current player confirms.
  SavedGames::RequestResume(true);
  StartGame({.mode = GameMode::SinglePlayer, .boardSize = c.size, .aiLevel = 10});
  ASSERT_EQ(Controller().CurrentPlayer(), human);
  const Model::Segment last = whole.Lines().back().segment;
  Drag(last.StartPoint(), last.EndPoint());
  RunSeconds(BoardSceneController::kLastLineSeconds + 0.5);
  ASSERT_TRUE(Controller().IsGameOver());

  const Records::GameRecords kept = Kept();
  const Records::Tally tally = kept.TallyOf({GameMode::SinglePlayer, c.size, 10});
  EXPECT_EQ(tally.wins, c.outcome == Outcome::Won ? 1 : 0);
  EXPECT_EQ(tally.losses, c.outcome == Outcome::Lost ? 1 : 0);
  EXPECT_EQ(tally.draws, c.outcome == Outcome::Drawn ? 1 : 0);
  EXPECT_EQ(tally.bestMargin, c.outcome == Outcome::Won ? c.margin : 0);
  EXPECT_EQ(kept.Streak(), c.outcome == Outcome::Won ? 1 : 0);
  ASSERT_EQ(kept.Recent().size(), 1u);
  EXPECT_EQ(kept.Recent()[0].aiPlayer, c.aiPlayer);
  EXPECT_EQ(kept.Recent()[0].aiLevel, 10);
  EXPECT_EQ(kept.Recent()[0].record, whole);
  EXPECT_FALSE(fs::exists(_folder / SavedGames::kFileName)) << "the finished game is not saved";
}

// The draw needs 5x5 dots, whose 16 boxes split 8-8; the 9 boxes of 4x4 dots cannot.
INSTANTIATE_TEST_SUITE_P(Sides, BoardRecordsComputerTest,
                         testing::Values(ComputerCase{"WonAsPlayer1", 4, 2, 6, Outcome::Won, 3},
                                         ComputerCase{"LostAsPlayer1", 4, 2, 3, Outcome::Lost, 3},
                                         ComputerCase{"WonAsPlayer2", 4, 1, 3, Outcome::Won, 3},
                                         ComputerCase{"LostAsPlayer2", 4, 1, 6, Outcome::Lost, 3},
                                         ComputerCase{"Drawn", 5, 2, 8, Outcome::Drawn, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(BoardRecordsTest, AGameOfTheRecordsOpensInItsReviewAndIsCountedNowhere) {
  // The records hold one game; a game in progress is saved.
  Records::FinishedGame past = TwoPlayerGame(4, Outcome::Won, 3);
  {
    fs::create_directories(_folder);
    Records::RecordsFile file(RecordsPath());
    ASSERT_TRUE(file.Add(past));
  }
  SavedGame inProgress;
  // Five dots a side against the past game's four, so the board size shows which of the two was
  // opened.
  inProgress.mode = GameMode::Multiplayer;
  inProgress.record = *Model::GameRecord::FromText("1 h1.0\n2 h2.0\n", 5);
  ASSERT_TRUE(SavedGames::Write(_folder / SavedGames::kFileName, inProgress));
  // The file's raw text, compared again after leaving the board, so that even a rewrite with other
  // contents would show.
  const std::string recordsBefore = [this] {
    std::ifstream in(RecordsPath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();

  Records::RequestReview(past);
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 5});
  RunFrames(2);
  EXPECT_EQ(Controller().BoardSize(), 4);
  EXPECT_EQ(*Controller().Record(), past.record);
  EXPECT_TRUE(Controller().IsGameOver());
  EXPECT_TRUE(Review().IsOpen());
  EXPECT_EQ(Review().TurnShown(), 0u);
  EXPECT_EQ(Review().TurnCount(), past.record.Turns().size());
  EXPECT_FALSE(Controller().CanUndo());
  EXPECT_EQ(AdCount("show interstitial"), 0);
  // Stepping to the end shows the final score.
  Review().Last();
  EXPECT_EQ(Board().Player1Score(), past.record.Player1Score());

  // Leaving: the records are as they were, the game in progress still saved.
  _app->LoadScene(static_cast<int>(Scenes::MainMenuScene));
  RunFrames(2);
  std::ifstream in(RecordsPath());
  std::stringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), recordsBefore);
  const SavedGames::LoadResult saved = SavedGames::Load(_folder / SavedGames::kFileName);
  ASSERT_TRUE(saved.game) << saved.warning;
  EXPECT_EQ(saved.game->record, inProgress.record);
}

// A records file that cannot be written costs the records, not the game.
TEST_F(BoardRecordsTest, ARecordsFileThatCannotBeWrittenLeavesTheGameAlone) {
  fs::create_directories(RecordsPath());  // a folder where the file would be
  StartGame({.mode = GameMode::Multiplayer, .boardSize = 4});
  PlayToTheEnd();
  EXPECT_TRUE(App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf());
  EXPECT_TRUE(fs::is_directory(RecordsPath()));
  // The game goes on as usual, and the failure is left as a line in the log.
  const auto log = App().Log().Lines();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("game not kept in the records") != std::string::npos;
  }));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
