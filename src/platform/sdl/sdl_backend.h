#pragma once
// The real backend: an SDL2 window (or, headless, an in-memory frame drawn by the software
// renderer), mouse and keyboard input, sound through SDL2_mixer, the local ad network drawn
// over the scene, and pictures registered as drawings made into pixels.
//
//   Sdl::SdlBackend backend({.Width = 540, .Height = 960});
//   Application app(backend);
//   app.Run();
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/local_ad_network.h"
#include "platform/picture.h"
#include "platform/sdl/draw_list.h"
#include "platform/sdl/input_mapping.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/window_placement.h"

namespace Platform::Sdl {

class OffscreenTarget;
class Painter;

struct SdlBackendOptions {
  int Width = 540;  // portrait by default
  int Height = 960;
  // No window: frames are drawn into memory by the software renderer (needs no display).
  bool Headless = false;
  // False runs silent without a warning.
  bool Audio = true;
  // The device language; none asks the system (preferred locales, then LANG).
  std::optional<SystemLanguage> Language{};
  // Seconds per frame instead of the wall clock; headless runs use 1/60 when none is given.
  std::optional<double> FixedStep{};
  // Where the window opens, its client area's top-left corner in desktop coordinates (none:
  // centred in the display's usable area; a place on no display is centred too), and whether
  // it opens full screen (window_placement.h).
  std::optional<int> X{}, Y{};
  // False keeps Width x Height even where the display is smaller (an explicit size); true
  // shrinks it, proportions kept, until the window and its frame fit the display.
  bool FitToDisplay = true;
  bool Fullscreen = false;
  // The window's title and icon (none: SDL's).
  std::string Title{};
  PicturePtr Icon{};
  // Hears warnings (no audio device); default: standard error.
  std::function<void(const std::string&)> Warn{};
};

// The window's place when not full screen, and whether it is full screen now.
struct WindowPlacement {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool Fullscreen = false;
};

class SdlBackend final : public Backend {
 public:
  // Throws std::runtime_error with SDL's message when the window or renderer cannot be made.
  explicit SdlBackend(SdlBackendOptions options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // --- Backend -------------------------------------------------------------------------
  double BeginFrame(InputFrame& input) override;
  void Render(const Scene& scene) override;
  ScreenSize Screen() const override;
  SystemLanguage DeviceLanguage() const override { return _language; }
  AudioDevice& Audio() override { return _audio; }
  Ads::AdNetwork* AdNetwork() override { return &_ads; }
  // Draws the registered drawings with SDL's software renderer.
  void AttachResources(Resources& resources) override;

  // --- Desktop extras ------------------------------------------------------------------
  bool Headless() const { return _options.Headless; }
  SdlAudio& Mixer() { return _audio; }
  Ads::LocalAdNetwork& LocalAds() { return _ads; }
  // The window's place, or none headless.
  std::optional<WindowPlacement> Placement() const;
  // Full screen on the window's display, or back to the window's place; F11 toggles it.
  void SetFullscreen(bool fullscreen);
  // Changes the screen size (the window's, or the in-memory frame's).
  void Resize(int width, int height);
  // Input for the next frame, after the device's own (scripted runs).
  void Inject(const InputFrame& input);
  // Writes the next rendered frame as PNG. Render throws std::runtime_error naming the path
  // when it cannot be written.
  void ScreenshotNextFrame(std::string path);
  // Headless: writes the last rendered frame as PNG now (throws as above).
  void SaveLastFrame(const std::string& path) const;
  int RenderedFrames() const { return _rendered; }
  // Frames actually painted: one the same as the frame on screen is not painted again (an idle
  // menu costs next to nothing), unless the window asked for it (shown, exposed, resized).
  int PaintedFrames() const { return _painted; }

 private:
  void PlaceInFrame(const PlacementRequest& request, const std::vector<DisplayAreas>& displays);
  void UpdateGeometry();
  void RememberWindowedPlace();
  void RouteToInterstitial(InputFrame& frame);

  SdlBackendOptions _options;
  SystemLanguage _language;
  WindowPtr _window;
  RendererPtr _windowRenderer;
  std::unique_ptr<OffscreenTarget> _offscreen;
  std::unique_ptr<Painter> _painter;
  SdlAudio _audio;
  Ads::LocalAdNetwork _ads;
  InputMapping _mapping;
  InputFrame _injected;
  std::optional<std::string> _screenshot;
  uint64_t _lastCounter = 0;
  bool _firstFrame = true;
  double _time = 0;
  int _rendered = 0;
  int _painted = 0;
  DrawList _onScreen;    // the last frame painted
  bool _repaint = true;  // the window's content must be painted again whatever it shows
  uint32_t _subsystems = 0;
  bool _fullscreen = false;
  WindowPlacement _windowed;  // the place to go back to from full screen
};

// The device language of this machine: SDL's preferred locales, then $LC_ALL, $LC_MESSAGES,
// $LANG; Unknown when none names a language.
SystemLanguage SystemDeviceLanguage();

}  // namespace Platform::Sdl
