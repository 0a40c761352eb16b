/*
 * Owns the frame loop and the change of scenes. RunFrame takes the backend's input and time, runs
 * the scene's steps in a fixed order, then carries out a waiting scene load and renders. LoadScene
 * may be called from inside a frame because it only records the index; OpenScene replaces the
 * scene at once and therefore refuses to run during one.
 */
#include "platform/application.h"

#include <exception>
#include <stdexcept>

#include "platform/camera.h"
#include "platform/interface_controls.h"
#include "platform/key_focus.h"

namespace Platform {

namespace {

// In-memory preferences win over a given directory, and a given directory wins over the default
// one. No folder results when the application folder is empty too.
std::optional<std::filesystem::path> PreferencesDirectory(const ApplicationOptions& options) {
  if (options.inMemoryPreferences) return std::nullopt;
  if (options.preferencesDirectory) return options.preferencesDirectory;
  if (options.applicationFolder.empty()) return std::nullopt;
  return Preferences::DefaultDirectory(options.applicationFolder);
}

// Starts the echo of the log before the preferences are read, so that their warnings are
// echoed too; then gives their folder.
std::optional<std::filesystem::path> EchoLogThenPreferencesDirectory(
    DebugLog& log, const ApplicationOptions& options) {
  log.SetEchoLevel(options.logEchoLevel);
  if (options.logEcho) log.SetEcho(options.logEcho);
  return PreferencesDirectory(options);
}

}  // namespace

// Members are initialised in the order the class declares them, so _log has to be declared before
// _preferences, whose initialiser already uses it.
Application::Application(Backend& backend, ApplicationOptions options)
    : _backend(backend),
      _preferences(EchoLogThenPreferencesDirectory(_log, options), &_log),
      _random(options.randomSeed ? Platform::Random(*options.randomSeed) : Platform::Random()),
      _scene(*this) {
  _backend.AttachResources(_resources);
}

Application::~Application() {
  // Cleared in the body, while the other members still exist, so objects being torn down can still
  // reach the log and the preferences.
  _scene.Clear();
}

void Application::OpenScene(int index) {
  if (_inFrame)
    throw std::logic_error("scene " + std::to_string(index) +
                           " cannot be opened during a frame: use LoadScene");
  const SceneBuilder& builder = _registry.Builder(index);
  // Drops a load still waiting, which would otherwise replace this scene at the end of the next
  // frame.
  _pendingLoad.reset();
  _scene.Unload(index);
  _scene.BeginBuild();
  try {
    builder(_scene);
  } catch (...) {
    _scene.EndBuild();
    throw;
  }
  _scene.EndBuild();
}

void Application::LoadScene(int index) {
  // Checked here so that the caller gets the exception; a second call in the same frame replaces
  // the first.
  if (!_registry.Contains(index))
    throw std::out_of_range("index: no scene is registered as " + std::to_string(index));
  _pendingLoad = index;
}

void Application::RunFrame() {
  InputFrame events;
  double delta = _backend.BeginFrame(events);
  // A negative step counts as 0, so the clock's time never runs backwards.
  if (delta < 0) delta = 0;
  ++_clock.frame;
  _clock.deltaTime = static_cast<float>(delta);
  _clock.time += delta;
  _input.Apply(events);
  if (events.closeRequested) _quit = true;

  // Lowers the flag even when a step throws; left raised, it would make later OpenScene calls
  // fail.
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  };
  {
    InFrame guard(_inFrame);
    // Starts come first, so that controls and keys act on components already started; marked
    // objects go last, after the frame and sequence steps.
    _scene.RunStarts();
    RunInterfaceControls(_scene, _input, ScreenWidth(), ScreenHeight(), _pressedControl, _log);
    RunKeyFocus(_scene, _input, ScreenWidth(), ScreenHeight(), _keyFocus, _log);
    _scene.RunFrames();
    _scene.RunSequences();
    _scene.DestroyMarked();
  }
  if (_pendingLoad) {
    // Copied because OpenScene empties _pendingLoad, and the error message still needs the index.
    int index = *_pendingLoad;
    try {
      OpenScene(index);
      // The new scene starts before its first picture, so that no frame shows it half set up
      // (a board without its dots' texts, buttons without captions).
      InFrame guard(_inFrame);
      _scene.RunStarts();
    } catch (const std::exception& e) {
      _log.Error("loading scene " + std::to_string(index) + " failed: " + e.what());
    }
  }
  _backend.Render(_scene);
}

void Application::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Application::Run(std::optional<int> maxFrames) {
  // A close request lets its own frame finish and stops the loop before the next. With maxFrames
  // at 0 no frame runs, but the preferences are still flushed.
  for (int frames = 0; !_quit && (!maxFrames || frames < *maxFrames); ++frames) RunFrame();
  _preferences.Flush();
}

void Application::SetKeyFocus(Selectable* control) {
  Platform::SetKeyFocus(_keyFocus, control);
}

Camera* Application::MainCamera() const {
  // The first camera marked as main wins if there are several; with none the result is null.
  for (Camera* camera : _scene.FindAll<Camera>())
    if (camera->IsMain()) return camera;
  return nullptr;
}

std::optional<RaycastHit> Application::Raycast(const Ray& ray, float maxDistance) const {
  return Platform::Raycast(_scene, ray, maxDistance);
}

}  // namespace Platform
