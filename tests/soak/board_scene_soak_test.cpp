// The headless game loads and leaves the board scene many times, on every board size and mode,
// against the real engine; every so often it leaves while the computer is thinking, so that
// the search is abandoned and ends on its own thread. Nothing crashes, the engines of abandoned
// searches are released (LeakSanitizer watches the sanitizer build), and no thread outlives
// the game.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "common/scenes.h"
#include "computer/engine_library.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/worker_thread.h"
#include "scenes/board_scene.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "soak_counts.h"

namespace Corvanta::Tessellon::Testing {
namespace {

class BoardSceneSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::EventBus::Instance().Clear();
    Minimax::EngineLibrary::Instance().SetLibraryPath({});  // the real engine beside the test
    _app = std::make_unique<Platform::Application>(_backend,
                                                   Platform::ApplicationOptions::InMemory(7));
    _app->Scenes().Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                            [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
    SceneData::RegisterBoardScene(_app->Scenes());
    Platform::SceneObject& managers = _app->CurrentScene().CreateObject("Managers");
    managers.Add<SettingsManager>();
    managers.Add<I18NManager>();
    auto& sound = managers.Add<SoundManager>();
    std::vector<Platform::AudioClipPtr> clips;
    for (const char* name : {"move", "wrong", "end", "button", "ai"}) {
      auto clip = std::make_shared<Platform::AudioClip>();
      clip->name = name;
      clip->samples.assign(441, 0.0f);
      clips.push_back(clip);
    }
    sound.SetSoundEffects(clips);
    managers.Add<AdmobManager>();
    _app->Prefs().SetString(SettingsKeys::kMusicEnabled, "False");
  }

  void TearDown() override {
    _app.reset();
    Platform::EventBus::Instance().Clear();
  }

  // The next draw of the computer's player number gives `aiPlayer`.
  void SeedForAiPlayer(int aiPlayer) {
    for (uint64_t seed = 1;; ++seed)
      if (Platform::Random(seed).Range(1, 3) == aiPlayer) return _app->Random().Seed(seed);
  }

  BoardSceneController& Controller() {
    return _app->CurrentScene().Get("/BoardSceneController").Get<BoardSceneController>();
  }

  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

TEST_F(BoardSceneSoak, LoadsAndLeavesTheBoardSceneWithSomeSearchesAbandoned) {
  const int loads = SoakCount("TESSELLON_SOAK_SCENES", 1000);
  const int abandonEvery = SoakCount("TESSELLON_SOAK_ABANDON", 25);
  const int threadsBefore = BaselineThreadCount();
  constexpr int kSizes[] = {4, 5, 6};
  constexpr int kLevels[] = {2, 10, 20};
  int abandoned = 0;

  for (int i = 0; i < loads; ++i) {
    SCOPED_TRACE("load " + std::to_string(i));
    const int size = kSizes[i % 3];
    const int level = kLevels[(i / 3) % 3];
    const bool abandon = i % abandonEvery == 0;
    const GameMode mode = abandon || i % 2 ? GameMode::SinglePlayer : GameMode::Multiplayer;
    Platform::Preferences& prefs = _app->Prefs();
    prefs.SetInt(SettingsKeys::kSelectedGameMode, static_cast<int>(mode));
    prefs.SetInt(SettingsKeys::kSelectedBoardSize, size);
    prefs.SetInt(SettingsKeys::kSelectedAiLevel, level);
    prefs.SetInt(SettingsKeys::kSelectedAiTime, 1);
    // The computer moves first in the games it abandons, the player first in the others.
    prefs.SetInt(SettingsKeys::kWhoStarts,
                 static_cast<int32_t>(abandon ? WhoStarts::Computer : WhoStarts::Player));
    SeedForAiPlayer(abandon ? 1 : 2);
    if (abandon) {
      // One abandoned search at a time: each may think for its whole second.
      WaitForThreads(threadsBefore, 30);
    }

    _app->OpenScene(static_cast<int>(Scenes::BoardScene));
    _app->RunFrames(3);
    ASSERT_EQ(Controller().CurrentBoard()->Size(), size);
    ASSERT_EQ(Controller().Engine() != nullptr, mode == GameMode::SinglePlayer);
    if (abandon) {
      ASSERT_TRUE(Controller().IsAIPlaying());
      // Abandoned only when its thread still runs as the scene goes (a search may also have
      // ended by itself already: a shallow one, or one on the smallest board).
      if (Platform::WorkerThread::RunningCount() > 0) ++abandoned;
    }
    _app->OpenScene(static_cast<int>(Scenes::MainMenuScene));
    _app->RunFrame();
  }
  _app.reset();
  // The loads that abandon on 5 x 5 and 6 x 6 dots at the level without a depth limit search for
  // their whole second: they are still searching when the scene goes a few frames later.
  EXPECT_GT(abandoned, 0) << "no search was abandoned while it ran";
  EXPECT_EQ(WaitForThreads(threadsBefore, 30), threadsBefore)
      << "a search thread outlived the game";
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
