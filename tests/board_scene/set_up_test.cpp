// Set-up and lifecycle of the board scene: what each mode builds, which listeners live, and
// what the scene looks like after the set-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "board_scene_fixture.h"
#include "common/game_event.h"
#include "fake_tsgame.h"
#include "i18n/i18n_manager.h"
#include "platform/event_bus.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using Platform::EventBus;

// Adds nothing to the fixture. GoogleTest wants one fixture class per suite, so the parameterized
// suites below derive their own classes from BoardSceneFixture instead of sharing this one.
class SetUpTest : public BoardSceneFixture {};

TEST_F(SetUpTest, WithoutSettingsStoreLoadsMainMenuAndBuildsNothing) {
  StartGame({.mode = GameMode::SinglePlayer}, /*withSettingsStore=*/false);
  EXPECT_EQ(App().CurrentScene().Index(), static_cast<int>(Scenes::MainMenuScene));
  // An engine created before the scene gave way to the menu would have left a call here, so the
  // empty list rules that out too.
  EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_New").empty());
}

// One row per mode. A false computer means no engine and an AiPlayer of -1; onlineListeners
// doubles as the expected listener count, false for 0 and true for 1.
struct ModeCase {
  const char* name;
  GameMode mode;
  bool computer;
  bool reloadActive;
  bool onlineListeners;
};

class ModeSetUpTest : public BoardSceneFixture, public testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSetUpTest, BuildsWhatTheModeNeeds) {
  const ModeCase& c = GetParam();
  StartGame({.mode = c.mode});
  BoardSceneController& controller = Controller();
  if (c.computer) {
    // The case passes no aiPlayer, so either seat is accepted.
    EXPECT_THAT(controller.AiPlayer(), testing::AnyOf(1, 2));
    EXPECT_NE(controller.Engine(), nullptr);
  } else {
    EXPECT_EQ(controller.AiPlayer(), -1);
    EXPECT_EQ(controller.Engine(), nullptr);
    EXPECT_TRUE(FakeTsGame::CallsOf("TsGame_New").empty());
  }
  EXPECT_EQ(App().CurrentScene().Get("/CanvasFront/Scores/ReloadButton").ActiveSelf(),
            c.reloadActive);
  // The bool is compared as a number: Online needs exactly 1, so a listener registered twice fails
  // just as a missing one does.
  EXPECT_EQ(EventBus::Instance().ListenerCount(GameEvent::MATCH_UPDATED), c.onlineListeners);
  EXPECT_EQ(EventBus::Instance().ListenerCount(GameEvent::GAME_OVER), c.onlineListeners);
  EXPECT_EQ(EventBus::Instance().ListenerCount(GameEvent::BOARD_SIZE_CHANGED), 1u);
  EXPECT_FALSE(App().GetInput().MultiTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSetUpTest,
    testing::Values(ModeCase{"SinglePlayer", GameMode::SinglePlayer, true, true, false},
                    ModeCase{"Multiplayer", GameMode::Multiplayer, false, true, false},
                    ModeCase{"Online", GameMode::Online, false, false, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

class BoardSizeSetUpTest : public BoardSceneFixture, public testing::WithParamInterface<int> {};

TEST_P(BoardSizeSetUpTest, ActivatesOnlyTheBoardOfTheChosenSize) {
  const int n = GetParam();
  StartGame({.boardSize = n});
  // All three boards are checked each time, so one left active beside the chosen board fails. For
  // n = 5, Board4 and Board6 must be off.
  for (int size : {4, 5, 6})
    EXPECT_EQ(App().CurrentScene().Get("/Boards/Board" + std::to_string(size)).ActiveSelf(),
              size == n);
  EXPECT_EQ(Board().Size(), n);
  // A side of n dots holds n - 1 boxes: 9 squares for 4, 16 for 5 and 25 for 6.
  EXPECT_EQ(Board().Squares().size(), static_cast<size_t>((n - 1) * (n - 1)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizeSetUpTest, testing::Values(4, 5, 6));

// Pairs a level with the last argument expected in TsGame_New: 0 at level 2, 1 at levels 10 and
// 20.
struct LevelCase {
  int level;
  int doubleCross;
};

class EngineSetUpTest : public BoardSceneFixture, public testing::WithParamInterface<LevelCase> {};

TEST_P(EngineSetUpTest, CreatesTheEngineFromTheSettings) {
  StartGame({.mode = GameMode::SinglePlayer,
             .boardSize = 6,
             .aiLevel = GetParam().level,
             .aiTime = 5,
             .aiPlayer = 2});
  const auto calls = FakeTsGame::CallsOf("TsGame_New");
  // Fatal on failure, because calls[0] is read next.
  ASSERT_EQ(calls.size(), 1u);
  // The order is size twice, level, time, double cross: level 10 gives 6, 6, 10, 5, 1.
  EXPECT_THAT(calls[0].args,
              testing::ElementsAre(6, 6, GetParam().level, 5, GetParam().doubleCross));
}

INSTANTIATE_TEST_SUITE_P(Levels, EngineSetUpTest,
                         testing::Values(LevelCase{2, 0}, LevelCase{10, 1}, LevelCase{20, 1}),
                         [](const auto& tc) { return "Level" + std::to_string(tc.param.level); });

TEST_F(SetUpTest, TheComputerTakesEitherNumber) {
  std::set<int> seen;
  // Fixed seeds make each run repeat the same draws; the loop ends early once both numbers have
  // turned up.
  for (uint64_t seed = 1; seed <= 16 && seen.size() < 2; ++seed) {
    // GoogleTest has already run SetUp before the body and will run TearDown after it, so each
    // round closes the open fixture first and leaves a fresh one open.
    TearDown();
    SetUp();
    // Must come before StartGame, since the computer's number is drawn while the scene sets up.
    App().Random().Seed(seed);
    StartGame({.mode = GameMode::SinglePlayer});
    seen.insert(Controller().AiPlayer());
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(SetUpTest, EveryPanelIsClosedAfterTheSetUp) {
  StartGame({});
  for (const char* panel : {"SettingsPanel", "ExitPanel", "LoadingPanel", "GameOverPanel"})
    EXPECT_FALSE(App().CurrentScene().Get(std::string("/CanvasFront/") + panel).ActiveSelf())
        << panel;
  EXPECT_FALSE(Controller().IsPanelShown());
}

TEST_F(SetUpTest, WritesTitleNamesAndTurnInTheLanguageInForce) {
  // The computer's turn must still be running when the texts are read.
  FakeTsGame::SetSearch(FakeTsGame::Search::ReturnsWhenStopped);
  StartGame({.mode = GameMode::SinglePlayer, .aiPlayer = 1});
  EXPECT_EQ(TextAt("/CanvasFront/HeaderPanel/HeaderText"), Text("GameTitle"));
  // The human keeps the left card when the computer starts.
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player1ScorePanel/PlayerText"), Text("BoardPlayer"));
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player2ScorePanel/PlayerText"), Text("BoardComputer"));
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), Text("BoardComputerTurn"));

  // No frame runs between the switch and the reads, so the running scene's texts must follow
  // without waiting for one.
  I18NManager::Instance()->SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(TextAt("/CanvasFront/HeaderPanel/HeaderText"), Text("GameTitle"));
  // A literal, because the comparison above would also hold if the switch had changed nothing.
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player1ScorePanel/PlayerText"), "Jugador");
}

TEST_F(SetUpTest, MultiplayerNamesNumberThePlayers) {
  StartGame({.mode = GameMode::Multiplayer});
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player1ScorePanel/PlayerText"), "Player 1");
  EXPECT_EQ(TextAt("/CanvasFront/Scores/Player2ScorePanel/PlayerText"), "Player 2");
  EXPECT_EQ(TextAt("/CanvasFront/Scores/TurnInfoText"), "Player 1's turn to play");
}

TEST_F(SetUpTest, LeavingTheSceneRemovesEveryListenerItAdded) {
  StartGame({.mode = GameMode::Online});
  // A mode changed while the scene runs must not strand the online listeners.
  SettingsManager::Instance()->SetSelectedGameMode(GameMode::Multiplayer);
  App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
  // Lets the scene change take effect before the bus is read.
  RunFrames(1);
  EventBus& bus = EventBus::Instance();
  // The last two events have listeners only in Online, which is why the test starts in that mode.
  for (const char* event :
       {GameEvent::LANGUANGE_CHANGED, GameEvent::BOARD_SIZE_CHANGED, GameEvent::AI_TIME_CHANGED,
        GameEvent::MATCH_UPDATED, GameEvent::GAME_OVER})
    EXPECT_FALSE(bus.HasEntry(event)) << event;
  EXPECT_TRUE(App().Log().Lines(Platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
