/*
 * Gives each test a headless application with a preferences directory of its own, and the means to
 * move through its scenes and press on them. SetUp clears the process-wide event bus, builds the
 * application and registers the picture and the scenes; only then can Open enter one. Time passes
 * only through frames: Open, RunSeconds and Tap each run them, so their effects can be checked on
 * return. TearDown destroys the application before it removes the directory.
 */
#include "every_scene_fixture.h"

#include <ostream>

#include "assets/asset_paths.h"
#include "platform/event_bus.h"
#include "platform/rect_transform.h"
#include "scenes/board_scene.h"
#include "scenes/login_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/match_maker_scene.h"

namespace Corvanta::Tessellon::Testing {

const char* const kLoadingCircle = Corvanta::Tessellon::PicturePaths::LoadingCircle;

const SceneCase kEveryScene[4] = {
    {"MainMenu", Scenes::MainMenuScene, "/Canvas", "/Canvas/HeaderPanel/SettingsButton",
     "/Canvas/HeaderPanel/ExitButton"},
    {"Login", Scenes::LoginScene, "/Canvas", "/Canvas/HeaderPanel/Buttons/SettingsButton",
     "/Canvas/LoginPanel/LoginButton"},
    {"Board", Scenes::BoardScene, "/CanvasFront", "/CanvasFront/HeaderPanel/SettingsButton",
     "/CanvasFront/HeaderPanel/BackButton"},
    {"MatchMaker", Scenes::MatchMakerScene, "/Canvas", "/Canvas/HeaderPanel/Buttons/SettingsButton",
     "/Canvas/HeaderPanel/Buttons/ExitButton"},
};

void PrintTo(const SceneCase& c, std::ostream* out) {
  *out << c.name;
}

void EverySceneFixture::SetUp() {
  Platform::EventBus::Instance().Clear();
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  // Names of parameterised tests contain slashes, which would make nested directories:
  // Scenes/EverySceneTest and RunsWithoutErrors/Board become
  // Scenes_EverySceneTest-RunsWithoutErrors_Board.
  std::string name = std::string(test->test_suite_name()) + "-" + test->name();
  for (char& c : name)
    if (c == '/') c = '_';
  _directory = std::filesystem::temp_directory_path() / ("tessellon-scenes-" + name);
  // A run that was cut short may have left its preferences here, and they would change the
  // defaults a test starts from.
  std::filesystem::remove_all(_directory);
  Platform::ApplicationOptions options;
  options.preferencesDirectory = _directory;
  _app = std::make_unique<Platform::Application>(_backend, options);
  // The desktop draws its pictures at start; a stand-in of the loading ring does here.
  auto ring = std::make_shared<Platform::Picture>();
  ring->name = kLoadingCircle;
  _app->Resources().RegisterPicture(kLoadingCircle, ring);
  Platform::SceneRegistry& scenes = _app->Scenes();
  SceneData::RegisterMainMenuScene(scenes, {});
  SceneData::RegisterLoginScene(scenes);
  SceneData::RegisterBoardScene(scenes);
  SceneData::RegisterMatchMakerScene(scenes);
}

void EverySceneFixture::TearDown() {
  _app.reset();
  Platform::EventBus::Instance().Clear();
  std::filesystem::remove_all(_directory);
}

void EverySceneFixture::Open(Scenes scene) {
  _app->OpenScene(static_cast<int>(Scenes::MainMenuScene));
  _app->RunFrame();
  if (scene == Scenes::MainMenuScene) return;
  _app->OpenScene(static_cast<int>(scene));
  _app->RunFrame();
}

void EverySceneFixture::RunSeconds(double seconds) {
  // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
  // frame too many.
  const double end = _app->Time() + seconds - 1e-6;
  while (_app->Time() < end) _app->RunFrame();
}

void EverySceneFixture::Tap(const std::string& path) {
  auto rect =
      At(path).Get<Platform::RectTransform>().ScreenRect(_app->ScreenWidth(), _app->ScreenHeight());
  // A failed assertion leaves only this function, so the calling test goes on without the tap,
  // already marked as failed.
  ASSERT_TRUE(rect.has_value()) << path << " is not below a canvas";
  _backend.Tap({rect->x + rect->width / 2, rect->y + rect->height / 2});
  _app->RunFrame();
}

std::vector<std::string> EverySceneFixture::Errors() {
  return _app->Log().Lines(Platform::LogLevel::Error);
}

}  // namespace Corvanta::Tessellon::Testing
