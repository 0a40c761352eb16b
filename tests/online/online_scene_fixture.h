#pragma once
// A headless application holding the settings store and the ad manager, with the log-in and
// match-maker scenes registered beside stand-ins for the main menu and the board scene. The
// preferences live in a fresh folder per test, so a test can read the file they were saved to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/scenes.h"
#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::Testing {

class OnlineSceneFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates the managers (the settings store and the ad manager), opens `scene` and runs its
  // first frame.
  void Start(Scenes scene);

  Platform::Application& App() { return *_app; }
  Platform::Headless::HeadlessBackend& Backend() { return _backend; }
  int SceneIndex() { return _app->CurrentScene().Index(); }

  void RunFrames(int count) { _app->RunFrames(count); }
  // Frames until `seconds` of virtual time have passed since the call.
  void RunSeconds(double seconds);

  Platform::SceneObject& At(const std::string& path) { return _app->CurrentScene().Get(path); }
  template <class T>
  T& Get(const std::string& path) {
    return At(path).Get<T>();
  }
  bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }

  // A player's press and release on the control at `path`, in one frame.
  void Tap(const std::string& path);
  // Focuses the input field at `path` with a tap, then types `text` into it (one frame each).
  void TypeInto(const std::string& path, const std::string& text);

  // The preferences file as it is on disk, or empty when none was written.
  std::string PreferencesFile() const;

  std::filesystem::path _directory;
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

}  // namespace Corvanta::Tessellon::Testing
