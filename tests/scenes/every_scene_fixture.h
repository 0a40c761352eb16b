#pragma once
// A headless application with the four real scenes registered. Open() starts at the main
// menu, which creates the managers, then enters the scene a test is about, as the game would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/scenes.h"
#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::Testing {

// What a test needs to know of one scene: its canvas, its settings button, and a button that
// the loading panel's backdrop covers.
struct SceneCase {
  const char* name;
  Scenes scene;
  const char* canvas;
  const char* settingsButton;
  const char* coveredButton;
};
void PrintTo(const SceneCase& c, std::ostream* out);

// The path of the loading ring's picture, registered for every test.
extern const char* const kLoadingCircle;

// The four scenes, for value-parameterised suites.
extern const SceneCase kEveryScene[4];

class EverySceneFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the main menu, runs its first frame, then opens `scene` (unless it is the menu)
  // and runs its first frame.
  void Open(Scenes scene);

  Platform::Application& App() { return *_app; }
  Platform::SceneObject& At(const std::string& path) { return _app->CurrentScene().Get(path); }
  int SceneIndex() { return _app->CurrentScene().Index(); }
  void RunSeconds(double seconds);
  // A press and release at the centre of the interface element at `path`, in one frame.
  void Tap(const std::string& path);
  // The errors written to the debug log so far.
  std::vector<std::string> Errors();

  std::filesystem::path _directory;
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

}  // namespace Corvanta::Tessellon::Testing
