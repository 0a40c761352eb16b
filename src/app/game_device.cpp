/*
 * Provides the two ways to drive a run: with a window or without one. Where SDL is compiled in,
 * one class serves both, switched by a flag given at construction. Without SDL, a class over the
 * platform's headless backend takes the windowless case, and asking for a window throws. RunGame
 * picks the opener, hands the device's backend to the application, and calls Inject before each
 * frame of a scripted run.
 */
#include "app/game_device.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/headless/headless_backend.h"

#ifdef TESSELLON_HAVE_SDL
#include "assets/game_pictures.h"
#include "platform/sdl/picture_drawing.h"
#include "platform/sdl/sdl_backend.h"
#endif

namespace Corvanta::Tessellon::App {

namespace {

using Platform::InputFrame;

#ifndef TESSELLON_HAVE_SDL
// The platform's headless backend: a virtual clock and recorded sound, nothing drawn.
class HeadlessDevice : public GameDevice {
 public:
  explicit HeadlessDevice(const CommandLine& line) {
    _backend.SetScreen(line.size.width, line.size.height);
    if (line.language) _backend.SetDeviceLanguage(*line.language);
  }
  Platform::Backend& GetBackend() override { return _backend; }
  Platform::Ads::LocalAdNetwork& LocalAds() override { return _backend.LocalAds(); }
  // Replays the frame as separate backend calls. Pointer events go first, in their stored order,
  // so a press listed before its release also reaches the backend first. Empty text and a
  // backspace count of zero make no call.
  void Inject(const InputFrame& input) override {
    using Kind = InputFrame::PointerEvent::Kind;
    for (const auto& p : input.pointer) {
      if (p.kind == Kind::Down) _backend.Press(p.position, p.pointerId);
      if (p.kind == Kind::Up) _backend.Release(p.position, p.pointerId);
      if (p.kind == Kind::Move) _backend.MovePointer(p.position, p.pointerId);
    }
    if (input.backKey) _backend.PressBack();
    if (input.menuKey) _backend.PressMenu();
    for (Platform::Key key : input.keys) _backend.PressKey(key);
    if (!input.typedText.empty()) _backend.Type(input.typedText);
    if (input.backspaces > 0) _backend.Erase(input.backspaces);
    if (input.closeRequested) _backend.RequestClose();
  }
  bool DrawsFrames() const override { return false; }
  void ScreenshotNextFrame(const std::string& path) override { NoFrames(path); }
  void SaveLastFrame(const std::string& path, const Platform::Scene&) override { NoFrames(path); }

 private:
  // Both screenshot calls end here, so a picture that cannot be made is an error naming its path,
  // not a silent gap. RunGame asks DrawsFrames beforehand and refuses such a run before its first
  // frame.
  [[noreturn]] static void NoFrames(const std::string& path) {
    throw std::runtime_error("cannot write " + path + ": this build draws no frames");
  }
  Platform::Headless::HeadlessBackend _backend;
};
#else
class SdlDevice : public GameDevice {
 public:
  // _backend is built before _headless, so Options gets the flag as a parameter; being static, it
  // cannot read a member that has no value yet. The windowless opener passes no window, and
  // Options then leaves the default one unread.
  SdlDevice(const CommandLine& line, bool headless, const WindowState& window = {})
      : _backend(Options(line, headless, window)), _headless(headless) {}
  Platform::Backend& GetBackend() override { return _backend; }
  Platform::Ads::LocalAdNetwork& LocalAds() override { return _backend.LocalAds(); }
  void Inject(const InputFrame& input) override { _backend.Inject(input); }
  bool DrawsFrames() const override { return true; }
  void ScreenshotNextFrame(const std::string& path) override { _backend.ScreenshotNextFrame(path); }
  void SaveLastFrame(const std::string& path, const Platform::Scene& scene) override {
    if (_headless) {
      _backend.SaveLastFrame(path);
    } else {
      // A window's frame is gone once shown: the same scene is drawn once more.
      _backend.ScreenshotNextFrame(path);
      _backend.Render(scene);
    }
  }

  // The braces fill WindowState by position, so reordering its fields would mix up these values.
  std::optional<WindowState> Placement() const override {
    const auto placement = _backend.Placement();
    if (!placement) return std::nullopt;
    return WindowState{placement->Width, placement->Height, placement->X, placement->Y,
                       placement->Fullscreen};
  }

 private:
  static Platform::Sdl::SdlBackendOptions Options(const CommandLine& line, bool headless,
                                                  const WindowState& window) {
    Platform::Sdl::SdlBackendOptions o;
    // Without a window the size comes straight from the command line. With one it comes from
    // `window`, into which RunGame has already merged --size and the stored state.
    o.Width = headless ? line.size.width : window.width;
    o.Height = headless ? line.size.height : window.height;
    if (!headless) {
      o.X = window.x;
      o.Y = window.y;
      o.Fullscreen = window.fullscreen;
      o.FitToDisplay = !line.sizeGiven;  // --size is kept as given
    }
    o.Headless = headless;
    o.Audio = !headless;
    o.Language = line.language;
    o.Title = "Tessellon";
    if (!headless)
      o.Icon = Platform::Sdl::PictureOfDrawing("window_icon", Assets::WindowIconDrawing());
    o.Warn = [](const std::string& warning) { std::cerr << "tessellon: " << warning << "\n"; };
    return o;
  }
  Platform::Sdl::SdlBackend _backend;
  bool _headless;
};
#endif

}  // namespace

// A variable that is set but empty counts as absent: DISPLAY="" alone gives false, while one
// non-empty variable of the three is enough.
bool DisplayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
  return false;
}

std::unique_ptr<GameDevice> OpenHeadlessDevice(const CommandLine& line) {
#ifdef TESSELLON_HAVE_SDL
  return std::make_unique<SdlDevice>(line, true);
#else
  return std::make_unique<HeadlessDevice>(line);
#endif
}

std::unique_ptr<GameDevice> OpenWindowDevice([[maybe_unused]] const CommandLine& line,
                                             [[maybe_unused]] const WindowState& window) {
#ifdef TESSELLON_HAVE_SDL
  return std::make_unique<SdlDevice>(line, false, window);
#else
  throw std::runtime_error("this build has no window (it was built without SDL2)");
#endif
}

}  // namespace Corvanta::Tessellon::App
