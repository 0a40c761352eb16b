/*
 * Runs the real main menu in an application over a headless backend and gives the tests helpers to
 * drive and read it. The board and log-in scenes are replaced by scenes of one object each, so a
 * test learns where a button led by looking for that object. OpenMenu must come before the helpers
 * that look into the menu, since they work on the current scene. Those that press something also
 * run one frame, so the effect can be checked straight away.
 */
#include "main_menu_fixture.h"

#include <algorithm>

#include "common/scenes.h"
#include "common/sound_effects.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/button.h"
#include "platform/event_bus.h"
#include "scenes/main_menu_scene.h"
#include "settings/settings_keys.h"

namespace Corvanta::Tessellon::Testing {

namespace {

// The samples are all zero, so the clip is silent. Tests recognise it by its name.
Platform::AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<Platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(441, 0.0f);
  return clip;
}

}  // namespace

void MainMenuFixture::SetUp() {
  // The event bus is shared by the whole process, so it is emptied before the application is
  // built, and again after it is destroyed, to keep subscriptions from crossing between tests.
  Platform::EventBus::Instance().Clear();
  _app =
      std::make_unique<Platform::Application>(_backend, Platform::ApplicationOptions::InMemory());
  SceneData::MainMenuSceneSetup setup;
  setup.backgroundMusic = Clip("music");
  // Clicks counts the name "button", so the two must change together.
  setup.soundEffects = {Clip("move"), Clip("wrong"), Clip("end"), Clip("button"), Clip("ai")};
  SceneData::RegisterMainMenuScene(_app->Scenes(), setup);
  _app->Scenes().Register(static_cast<int>(Scenes::BoardScene), "BoardScene",
                          [](Platform::Scene& scene) { scene.CreateObject("StandInBoard"); });
  _app->Scenes().Register(static_cast<int>(Scenes::LoginScene), "LoginScene",
                          [](Platform::Scene& scene) { scene.CreateObject("StandInLogin"); });
}

void MainMenuFixture::TearDown() {
  _app.reset();
  Platform::EventBus::Instance().Clear();
}

void MainMenuFixture::OpenMenu(bool soundEffects) {
  // The settings are stored as the words "True" and "False", and before the scene opens, so that
  // the menu starts with them.
  _app->Prefs().SetString(SettingsKeys::kSoundEffectsEnabled, soundEffects ? "True" : "False");
  _app->Prefs().SetString(SettingsKeys::kMusicEnabled, "False");
  _app->OpenScene(static_cast<int>(Scenes::MainMenuScene));
  _app->RunFrame();
}

MainMenuSceneController& MainMenuFixture::Controller() {
  return Scene().Get("/MainMenuSceneController").Get<MainMenuSceneController>();
}

// An inactive panel, or one under an inactive parent, is Closed whatever its animator holds. An
// active one with IsShown off is still playing its way out.
PanelState MainMenuFixture::StateOf(const char* panelPath) {
  Platform::SceneObject& panel = Scene().Get(panelPath);
  if (!panel.ActiveInHierarchy()) return PanelState::Closed;
  return panel.Get<Platform::Animator>().GetBool("IsShown") ? PanelState::Shown
                                                            : PanelState::Hiding;
}

bool MainMenuFixture::IsStandInLogin() {
  return Scene().Find("/StandInLogin") != nullptr;
}

bool MainMenuFixture::IsStandInBoard() {
  return Scene().Find("/StandInBoard") != nullptr;
}

void MainMenuFixture::PressBack() {
  _backend.PressBack();
  _app->RunFrame();
}

void MainMenuFixture::PressMenu() {
  _backend.PressMenu();
  _app->RunFrame();
}

void MainMenuFixture::Click(const std::string& path) {
  Scene().Get(path).Get<Platform::Button>().Click();
  _app->RunFrame();
}

// Runs whole frames until the time is reached, so it may overshoot by part of a frame.
void MainMenuFixture::RunSeconds(double seconds) {
  const double end = _app->Time() + seconds;
  while (_app->Time() < end) _app->RunFrame();
}

int MainMenuFixture::Clicks() {
  const auto names = _backend.RecordedAudio().PlayedClipNames();
  return static_cast<int>(std::count(names.begin(), names.end(), "button"));
}

std::vector<std::string> MainMenuFixture::Errors() {
  return _app->Log().Lines(Platform::LogLevel::Error);
}

// A destroyed object can still be listed among the roots, so it is left out of the count.
int MainMenuFixture::RootObjectsNamed(const std::string& name) {
  int count = 0;
  for (const auto& root : Scene().Roots())
    if (root->Name() == name && !root->IsDestroyed()) ++count;
  return count;
}

}  // namespace Corvanta::Tessellon::Testing
