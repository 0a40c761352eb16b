#pragma once
// The frame loop and the services every component reaches through App().
//
// One frame:
//   1. the backend's clock and input (snapshot; multi-touch switch applied);
//   2. OnStart of the components created since the last frame (creation order);
//   3. interface controls: presses and typed text, then the keyboard focus (key_focus.h);
//   4. OnFrame of every component on an active object, in creation order;
//   5. timed sequences that are due;
//   6. destruction of the objects marked by Destroy;
//   7. a requested scene load: every object not kept across scenes is destroyed, then the new
//      scene is built (its OnCreate calls run once the builder has returned);
//   8. rendering.
// Main thread only, except where a service says otherwise (log, event bus, queues, threads).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/debug_log.h"
#include "platform/frame_clock.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_registry.h"
#include "platform/selectable.h"

namespace Platform {

class Camera;

struct ApplicationOptions {
  // Folder of the preferences file; none: Preferences::DefaultDirectory(applicationFolder),
  // or in memory only when that is empty too.
  std::optional<std::filesystem::path> preferencesDirectory;
  // The application's folder name under the user's configuration folder.
  std::string applicationFolder;
  // Keep the preferences in memory only (no file is read or written).
  bool inMemoryPreferences = false;
  std::optional<uint64_t> randomSeed;
  // Echo of the debug log (Log().SetEcho), set before anything is logged: the warnings of the
  // start-up (a damaged preferences file) reach it too. Must outlive the application.
  std::ostream* logEcho = nullptr;
  // The least level echoed: the game echoes warnings and errors, and everything at --verbose.
  LogLevel logEchoLevel = LogLevel::Info;

  // Short forms (designated initialisers that skip fields trip -Wmissing-field-initializers).
  static ApplicationOptions InMemory(std::optional<uint64_t> seed = std::nullopt) {
    ApplicationOptions o;
    o.inMemoryPreferences = true;
    o.randomSeed = seed;
    return o;
  }
  static ApplicationOptions PreferencesIn(std::filesystem::path directory,
                                          std::optional<uint64_t> seed = std::nullopt) {
    ApplicationOptions o;
    o.preferencesDirectory = std::move(directory);
    o.randomSeed = seed;
    return o;
  }
};

class Application {
 public:
  explicit Application(Backend& backend, ApplicationOptions options = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // --- Scenes --------------------------------------------------------------------------
  SceneRegistry& Scenes() { return _registry; }
  Scene& CurrentScene() { return _scene; }
  const Scene& CurrentScene() const { return _scene; }
  // Builds scene `index` at once: before the first frame, or between frames in tests. Inside
  // a frame it raises std::logic_error (components use LoadScene).
  void OpenScene(int index);
  // Asks for scene `index` to replace the current one at the end of this frame; the last
  // request of a frame wins. An index not registered raises std::out_of_range.
  void LoadScene(int index);
  std::optional<int> PendingSceneLoad() const { return _pendingLoad; }

  // --- The frame loop ----------------------------------------------------------------------
  void RunFrame();
  void RunFrames(int count);
  // Runs frames until Quit (or the window closes, or `maxFrames` have run), then flushes the
  // preferences.
  void Run(std::optional<int> maxFrames = std::nullopt);
  void Quit() { _quit = true; }
  bool QuitRequested() const { return _quit; }

  // --- Clock and input -----------------------------------------------------------------
  const FrameClock& Clock() const { return _clock; }
  float DeltaTime() const { return _clock.deltaTime; }
  double Time() const { return _clock.time; }
  Input& GetInput() { return _input; }
  // The control the keyboard focus is on, or null.
  Selectable* KeyFocus() const { return _keyFocus.Get(); }
  // Puts the keyboard focus on `control` (null: nowhere), as Tab would: a control that moves
  // the focus when pressed (a list closing onto its field).
  void SetKeyFocus(Selectable* control);
  const Input& GetInput() const { return _input; }

  // --- Camera and picking -------------------------------------------------------------
  // The first camera marked main on an active object, or null.
  Camera* MainCamera() const;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

  // --- Device ----------------------------------------------------------------------------
  int ScreenWidth() const { return _backend.Screen().width; }
  int ScreenHeight() const { return _backend.Screen().height; }
  SystemLanguage DeviceLanguage() const { return _backend.DeviceLanguage(); }
  bool PrefersReducedMotion() const { return _backend.PrefersReducedMotion(); }

  // --- Services --------------------------------------------------------------------------
  DebugLog& Log() { return _log; }
  Preferences& Prefs() { return _preferences; }
  Platform::Random& Random() { return _random; }
  Platform::Resources& Resources() { return _resources; }
  AudioDevice& Audio() { return _backend.Audio(); }
  // Null when the device has no ad network.
  Ads::AdNetwork* AdNetwork() { return _backend.AdNetwork(); }
  Backend& GetBackend() { return _backend; }

 private:
  Backend& _backend;
  DebugLog _log;
  Preferences _preferences;
  Platform::Random _random;
  Platform::Resources _resources;
  Input _input;
  FrameClock _clock;
  SceneRegistry _registry;
  Scene _scene;
  std::optional<int> _pendingLoad;
  Ref<Selectable> _pressedControl;
  Ref<Selectable> _keyFocus;
  bool _quit = false;
  bool _inFrame = false;
};

}  // namespace Platform
