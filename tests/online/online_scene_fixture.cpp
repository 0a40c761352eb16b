/*
 * Builds and drives the headless application for the online scene tests. SetUp makes the
 * application and registers the scenes, Start then adds the managers and opens one scene, and the
 * input helpers feed the backend and run a frame so that the scene reacts. The event bus is shared
 * by the whole process, so it is emptied on both sides of a test.
 */
#include "online_scene_fixture.h"

#include <fstream>
#include <sstream>

#include "ads/admob_manager.h"
#include "platform/event_bus.h"
#include "platform/rect_transform.h"
#include "scenes/login_scene.h"
#include "scenes/match_maker_scene.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {

void OnlineSceneFixture::SetUp() {
  Platform::EventBus::Instance().Clear();
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised names hold slashes
  _directory = std::filesystem::temp_directory_path() / ("tessellon-online-" + name);
  std::filesystem::remove_all(_directory);
  std::filesystem::create_directories(_directory);

  Platform::ApplicationOptions options;
  options.preferencesDirectory = _directory;
  _app = std::make_unique<Platform::Application>(_backend, options);
  Platform::SceneRegistry& scenes = _app->Scenes();
  scenes.Register(static_cast<int>(Scenes::MainMenuScene), "MainMenuScene",
                  [](Platform::Scene& scene) { scene.CreateObject("MainMenu"); });
  scenes.Register(static_cast<int>(Scenes::BoardScene), "BoardScene",
                  [](Platform::Scene& scene) { scene.CreateObject("Board"); });
  SceneData::RegisterLoginScene(scenes);
  SceneData::RegisterMatchMakerScene(scenes);
}

void OnlineSceneFixture::TearDown() {
  // The application goes first, while the bus still has its entries and the folder exists:
  // removing a listener from an event without an entry throws, and components may do so as they
  // are destroyed.
  _app.reset();
  Platform::EventBus::Instance().Clear();
  std::filesystem::remove_all(_directory);
}

void OnlineSceneFixture::Start(Scenes scene) {
  Platform::SceneObject& managers = _app->CurrentScene().CreateObject("Managers");
  managers.Add<SettingsManager>();
  managers.Add<AdmobManager>();
  _app->OpenScene(static_cast<int>(scene));
  _app->RunFrame();
}

void OnlineSceneFixture::RunSeconds(double seconds) {
  // Less a little, so that the clock's rounding never adds a frame to a chain of calls.
  const double end = _app->Time() + seconds - 1e-6;
  while (_app->Time() < end) _app->RunFrame();
}

void OnlineSceneFixture::Tap(const std::string& path) {
  auto rect =
      Get<Platform::RectTransform>(path).ScreenRect(_app->ScreenWidth(), _app->ScreenHeight());
  // A failed assertion leaves only this helper, not the calling test.
  ASSERT_TRUE(rect.has_value()) << path << " is not below a canvas";
  // Aims at the middle of the control: a rectangle at (170, 430) of size 200 by 100 is tapped at
  // (270, 480).
  _backend.Tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
  _app->RunFrame();
}

void OnlineSceneFixture::TypeInto(const std::string& path, const std::string& text) {
  Tap(path);
  _backend.Type(text);
  _app->RunFrame();
}

std::string OnlineSceneFixture::PreferencesFile() const {
  std::ifstream in(_directory / Platform::Preferences::kFileName);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace Corvanta::Tessellon::Testing
