/*
 * Runs panels inside a real Application that the test advances frame by frame, so texts, sounds
 * and timing can be read back. SetUp creates the application; the test then calls Start, which
 * stores the settings, adds the managers and opens the test's scene. Object and TextOf look in the
 * current scene, so they follow a scene change. The event bus is one instance shared by all tests,
 * hence it is cleared before and after each.
 */
#pragma once
// A headless application with the settings store, the text catalogue and the sound manager,
// and a scene (index 3) built by the test, for panels outside the board scene.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/sound_manager.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/interface_text.h"
#include "platform/scene_object.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::Testing {

class UiFixture : public testing::Test {
 protected:
  static constexpr int kTestScene = 3;

  void SetUp() override {
    Platform::EventBus::Instance().Clear();
    Platform::ApplicationOptions options;
    options.inMemoryPreferences = true;
    _app = std::make_unique<Platform::Application>(_backend, options);
    // Gives the panels that leave the test scene a scene to load.
    _app->Scenes().Register(0, "MainMenuScene", [](Platform::Scene& s) { s.CreateObject("Menu"); });
  }
  void TearDown() override {
    // The application goes first, so whatever it still does with the bus while closing is cleared
    // afterwards.
    _app.reset();
    Platform::EventBus::Instance().Clear();
  }

  // The managers, then the test scene from `build`.
  void Start(const std::function<void(Platform::Scene&)>& build, bool catalogue = true,
             bool soundEffects = true) {
    // The settings are written before SettingsManager is added, so it finds them whenever it reads
    // them.
    _app->Prefs().SetString(SettingsKeys::kSoundEffectsEnabled, soundEffects ? "True" : "False");
    _app->Prefs().SetString(SettingsKeys::kMusicEnabled, "False");
    Platform::SceneObject& managers = _app->CurrentScene().CreateObject("Managers");
    managers.Add<SettingsManager>();
    if (catalogue) managers.Add<I18NManager>();
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = "button";
    clip->samples.assign(441, 0.0f);
    // Only one of the five slots holds a clip, so a click is recorded as "button".
    managers.Add<SoundManager>().SetSoundEffects({nullptr, nullptr, nullptr, clip, nullptr});
    _app->Scenes().Register(kTestScene, "TestScene", build);
    // The managers belong to the scene that was current before this call, and tests use them
    // afterwards, so they must outlive the change.
    _app->OpenScene(kTestScene);
    _app->RunFrame();
  }

  Platform::SceneObject& Object(const std::string& path) { return _app->CurrentScene().Get(path); }
  Platform::InterfaceText& TextOf(const std::string& path) {
    return Object(path).Get<Platform::InterfaceText>();
  }
  std::vector<std::string> Sounds() { return _backend.RecordedAudio().PlayedClipNames(); }
  // Stops on the first frame at or past the end, so it may overshoot by part of a frame.
  void RunSeconds(double seconds) {
    const double end = _app->Time() + seconds;
    while (_app->Time() < end) _app->RunFrame();
  }

  // Declared before _app, which is built on it, and therefore destroyed after it.
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

// Adds an object at `path` below `parent` (creating the steps) with an interface text.
inline Platform::InterfaceText& AddText(Platform::SceneObject& parent, const std::string& path,
                                        const std::string& text = "scene text") {
  Platform::SceneObject* at = &parent;
  size_t from = 0;
  while (from <= path.size()) {
    const size_t slash = path.find('/', from);
    // For the last name slash is npos, and substr cuts the oversized count to the rest of the
    // path.
    const std::string name = path.substr(from, slash - from);
    // Existing steps are reused, so labels under "Table/Content" share one parent.
    Platform::SceneObject* next = at->Child(name);
    at = next ? next : &at->CreateChild(name);
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  auto& label = at->Add<Platform::InterfaceText>();
  label.SetText(text);
  return label;
}

}  // namespace Corvanta::Tessellon::Testing
