// The board scene on hand-edited settings and the end of the computer's search when the board
// is left: a stored value the settings panel cannot choose is used, shown and saved as the
// nearest one it can, and no search outlives its board.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <tuple>
#include <variant>

#include "board_scene_fixture.h"
#include "fake_tsgame.h"
#include "platform/button.h"
#include "platform/worker_thread.h"
#include "settings/settings_manager.h"
#include "settings_ui/ai_level_combo_box.h"
#include "settings_ui/ai_time_combo_box.h"
#include "settings_ui/board_size_combo_box.h"
#include "settings_ui/settings_panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using FakeTsGame::Search;

constexpr int32_t H = 0;
// The computer's answer: the line between dots 0 and 1, on a board of any size.
const std::vector<int32_t> kAnswer0_1 = {1, 1, 0, H};

// Waits on the condition itself; the bound only keeps a broken build from hanging.
bool EverySearchThreadEnds(std::chrono::seconds bound = std::chrono::seconds(30)) {
  const auto limit = std::chrono::steady_clock::now() + bound;
  while (Platform::WorkerThread::RunningCount() > 0) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct StoredValue {
  const char* name;
  std::variant<int32_t, std::string> stored;
  // What the scene uses for it under each key.
  int32_t boardSize, aiTime, aiLevel;
};

const StoredValue kStoredValues[] = {
    {"IntMin", INT32_MIN, 4, 1, 2}, {"MinusOne", -1, 4, 1, 2},
    {"Zero", 0, 4, 1, 2},           {"Two", 2, 4, 1, 2},
    {"Three", 3, 4, 1, 2},          {"Seven", 7, 6, 5, 10},
    {"Hundred", 100, 6, 10, 20},    {"IntMax", INT32_MAX, 6, 10, 20},
    {"Text", "big", 5, 1, 2},
};

enum class Key { BoardSize, AiTime, AiLevel };

const char* KeyName(Key key) {
  switch (key) {
    case Key::BoardSize:
      return "SelecteBoardSize";
    case Key::AiTime:
      return "SelectedAiTime";
    case Key::AiLevel:
      return "SelectedAiLevel";
  }
  return "";
}

using StoredCase = std::tuple<Key, StoredValue, int /*aiPlayer*/>;

class StoredSettingTest : public BoardSceneFixture, public testing::WithParamInterface<StoredCase> {
 protected:
  template <class Picker>
  int32_t PickerValue(const char* path) {
    return App()
        .CurrentScene()
        .Get("/CanvasFront/SettingsPanel")
        .Get(path)
        .template Get<Picker>()
        .Selected();
  }
};

TEST_P(StoredSettingTest, IsUsedShownAndSavedAsTheNearestOfferedValue) {
  const auto& [key, value, aiPlayer] = GetParam();
  // The defaults for the two other keys; the value under test for this one.
  const int32_t size = key == Key::BoardSize ? value.boardSize : 5;
  const int32_t time = key == Key::AiTime ? value.aiTime : 1;
  const int32_t level = key == Key::AiLevel ? value.aiLevel : 2;
  const int32_t expected = key == Key::BoardSize ? size : key == Key::AiTime ? time : level;

  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);
  FakeTsGame::SetBuffer(kAnswer0_1);
  StartGame({.mode = GameMode::SinglePlayer,
             .aiPlayer = aiPlayer,
             .editPreferences = [&](Platform::Preferences& prefs) {
               prefs.DeleteKey("SelecteBoardSize");
               prefs.DeleteKey("SelectedAiTime");
               prefs.DeleteKey("SelectedAiLevel");
               if (const auto* number = std::get_if<int32_t>(&value.stored))
                 prefs.SetInt(KeyName(key), *number);
               else
                 prefs.SetString(KeyName(key), std::get<std::string>(value.stored));
             }});

  // Used: the board and the engine of that size, level and time.
  EXPECT_EQ(Controller().BoardSize(), size);
  ASSERT_NE(Controller().CurrentBoardContainer(), nullptr);
  EXPECT_EQ(Controller().CurrentBoardContainer()->Name(), "Board" + std::to_string(size));
  EXPECT_EQ(Board().Squares().size(), static_cast<size_t>((size - 1) * (size - 1)));
  const auto created = FakeTsGame::CallsOf("TsGame_New");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].args, (std::vector<int32_t>{size, size, level, time, level > 4 ? 1 : 0}));

  // The computer's turn, first or after the player's line, ends after the thinking time.
  if (aiPlayer == 2) Drag(size * size - 2, size * size - 1);
  RunFrames(1);
  ASSERT_TRUE(Controller().IsAIPlaying());
  const double start = App().Time();
  RunUntil([] { return !FakeTsGame::CallsOf("TsGame_MyMoveStop").empty(); }, time + 3);
  // Ten waits of 0.1 second per second of thinking time, each at most a frame late.
  EXPECT_LE(App().Time() - start, time + time * 10 / 60.0 + 1 / 60.0);
  // The search thread then ends in its own time, which a loaded machine may stretch past any
  // number of the game's seconds: frames run (the turn sends its stop again while the engine
  // has not taken it) until the turn is over, bounded on the wall clock.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Controller().IsAIPlaying()) {
    ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the computer's turn did not end";
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(Lines().size(), aiPlayer == 2 ? 2u : 1u);
  EXPECT_FALSE(Board().TruthTable().IsTrue(0, 1));
  EXPECT_EQ(Controller().CurrentPlayer(), 3 - aiPlayer);

  // Shown: the settings panel opens on the value used.
  Controller().ShowSettingsPanel(true);
  RunFrames(1);
  EXPECT_EQ(PickerValue<BoardSizeComboBox>(SettingsPanelController::kBoardSizePickerPath), size);
  EXPECT_EQ(PickerValue<AiTimeComboBox>(SettingsPanelController::kAiTimePickerPath), time);
  EXPECT_EQ(PickerValue<AiLevelComboBox>(SettingsPanelController::kAiLevelPickerPath), level);
  EXPECT_EQ(TextAt("/CanvasFront/SettingsPanel/" +
                   std::string(SettingsPanelController::kBoardSizePickerPath) + "/InputField/Text"),
            std::to_string(size) + "x" + std::to_string(size) + " Board");

  // Saved: as shown, and the board is not reloaded for it.
  App()
      .CurrentScene()
      .Get("/CanvasFront/SettingsPanel")
      .Get<SettingsPanelController>()
      .SaveSettings();
  EXPECT_EQ(App().Prefs().GetInt(KeyName(key), -12345), expected);
  RunSeconds(1);
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_New").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndValues, StoredSettingTest,
    testing::Combine(testing::Values(Key::BoardSize, Key::AiTime, Key::AiLevel),
                     testing::ValuesIn(kStoredValues), testing::Values(1, 2)),
    [](const testing::TestParamInfo<StoredCase>& tc) {
      return std::string(KeyName(std::get<0>(tc.param))) + "_" + std::get<1>(tc.param).name +
             (std::get<2>(tc.param) == 1 ? "_ComputerFirst" : "_ComputerSecond");
    });

// How the board is left during the computer's search.
enum class Leave { ToTheMenu, ByTheRestartButton, ByANewBoardSize };

using LeaveCase = std::tuple<Leave, int /*aiPlayer*/>;

class LeavingDuringASearchTest : public BoardSceneFixture,
                                 public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingDuringASearchTest, StopsTheSearchAndItsThreadEnds) {
  const auto& [leave, aiPlayer] = GetParam();
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);  // only a stop ends it
  StartGame({.mode = GameMode::SinglePlayer, .aiTime = 10, .aiPlayer = aiPlayer});
  if (aiPlayer == 2) Drag(23, 24);
  RunFrames(1);
  ASSERT_TRUE(Controller().IsAIPlaying());
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_MyMove", 1));
  void* const engine = FakeTsGame::CallsOf("TsGame_New")[0].handle;

  switch (leave) {
    case Leave::ToTheMenu:
      App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
      break;
    case Leave::ByTheRestartButton:
      Controller().ReloadButtonEvent();
      break;
    case Leave::ByANewBoardSize:
      SettingsManager::Instance()->SetSelectedBoardSize(6);
      SettingsManager::Instance()->Save();
      break;
  }
  // A game in progress (the player's line drawn) asks before it is restarted: yes.
  if (Platform::SceneObject* yes =
          App().CurrentScene().Find("/CanvasFront/RestartPanel/Table/Footer/btn_yes");
      yes != nullptr && yes->ActiveInHierarchy())
    yes->Get<Platform::Button>().Click();
  SeedForAiPlayer(App(), 2);  // a new game opens on the player's turn: no search of its own
  RunSeconds(1);              // the loading panel's waits, then the scene is gone
  ASSERT_EQ(App().CurrentScene().Find("/BoardSceneController") != nullptr,
            leave != Leave::ToTheMenu);

  // The old search was asked to stop, returned, its engine was deleted and its thread ended.
  ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_Delete", 1));
  EXPECT_TRUE(EverySearchThreadEnds());
  const auto stops = FakeTsGame::CallsOf("TsGame_MyMoveStop");
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops[0].handle, engine);
  EXPECT_EQ(FakeTsGame::CallsOf("TsGame_Delete")[0].handle, engine);
  const auto searches = FakeTsGame::CallsOf("TsGame_MyMove");
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_TRUE(searches[0].returned);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingDuringASearchTest,
                         testing::Combine(testing::Values(Leave::ToTheMenu,
                                                          Leave::ByTheRestartButton,
                                                          Leave::ByANewBoardSize),
                                          testing::Values(1, 2)),
                         [](const testing::TestParamInfo<LeaveCase>& tc) {
                           const Leave leave = std::get<0>(tc.param);
                           const int aiPlayer = std::get<1>(tc.param);
                           const char* way = leave == Leave::ToTheMenu ? "ToTheMenu"
                                             : leave == Leave::ByTheRestartButton
                                                 ? "ByTheRestartButton"
                                                 : "ByANewBoardSize";
                           return std::string(way) +
                                  (aiPlayer == 1 ? "_ComputerFirst" : "_ComputerSecond");
                         });

class LeavingTheBoardTest : public BoardSceneFixture {};

// Leaving in the very frame the turn starts races the search thread's start: whether the
// stop comes before the thread calls the engine, while it does, or after, the search ends.
TEST_F(LeavingTheBoardTest, AsTheSearchStartsEndsItWhereverItIs) {
  FakeTsGame::SetSearch(Search::ReturnsWhenStopped);  // only a stop ends it
  StartGame({.mode = GameMode::SinglePlayer, .aiTime = 10, .aiPlayer = 1});
  for (int round = 1; round <= 50; ++round) {
    ASSERT_TRUE(Controller().IsAIPlaying()) << "round " << round;
    App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
    RunFrames(2);
    ASSERT_TRUE(EverySearchThreadEnds()) << "round " << round;
    ASSERT_TRUE(FakeTsGame::WaitForCalls("TsGame_Delete", round)) << "round " << round;
    SeedForAiPlayer(App(), 1);
    App().LoadScene(static_cast<int>(Scenes::BoardScene));
    RunUntil([this] {
      auto* object = App().CurrentScene().Find("/BoardSceneController");
      return object != nullptr && Controller().IsAIPlaying();
    });
  }
}

// The real engine, at its longest thinking time: leaving ends its search within moments,
// far inside the ten seconds it would otherwise take.
TEST_F(LeavingTheBoardTest, EndsTheRealEnginesLongestSearch) {
  UseRealEngine();
  StartGame({.mode = GameMode::SinglePlayer,
             .boardSize = 6,
             .aiLevel = 20,
             .aiTime = INT32_MAX,
             .aiPlayer = 1});
  ASSERT_TRUE(Controller().IsAIPlaying());
  RunSeconds(0.2);
  const auto left = std::chrono::steady_clock::now();
  App().LoadScene(static_cast<int>(Scenes::MainMenuScene));
  RunFrames(2);
  ASSERT_TRUE(EverySearchThreadEnds(std::chrono::seconds(60)));
  EXPECT_LT(std::chrono::steady_clock::now() - left, std::chrono::seconds(5));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
