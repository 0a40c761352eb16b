#pragma once
// The browser backend (Emscripten): the page's canvas drawn with Canvas 2D at the device's pixel
// ratio, pointer (mouse and touch) and key input, sound through Web Audio, the browser's
// language, and the settings folder kept in the browser's storage (storage_mirror.h).
//
//   Web::WebBackend backend({.SettingsFolder = "/settings", .StoragePrefix = "game/"});
//   Application app(backend, ApplicationOptions::PreferencesIn("/settings"));
//   emscripten_set_main_loop(...)  // app.RunFrame(), then backend.AfterFrame()
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/local_ad_network.h"
#include "platform/web/page_painter.h"
#include "platform/web/storage_mirror.h"
#include "platform/web/web_audio.h"

namespace Platform::Web {

struct WebBackendOptions {
  // The folder of the in-memory file system the game keeps its settings files in, and the
  // prefix of their entries in the browser's storage.
  std::filesystem::path SettingsFolder = "/settings";
  std::string StoragePrefix;
  // Hears warnings (storage full, a file it cannot keep); default: standard error.
  std::function<void(const std::string&)> Warn{};
};

class WebBackend final : public Backend {
 public:
  // Restores the settings folder from the browser's storage.
  explicit WebBackend(WebBackendOptions options = {});
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  double BeginFrame(InputFrame& input) override;
  void Render(const Scene& scene) override;
  ScreenSize Screen() const override { return _screen; }
  SystemLanguage DeviceLanguage() const override { return _language; }
  // The browser's prefers-reduced-motion, asked at each call (the player may change it).
  bool PrefersReducedMotion() const override;
  AudioDevice& Audio() override { return _audio; }
  Ads::AdNetwork* AdNetwork() override { return &_ads; }
  // Drawings are made into pixels by the page's canvas.
  void AttachResources(Resources& resources) override;

  // Keeps the settings files written during the frame in the browser's storage.
  void AfterFrame();
  int RenderedFrames() const { return _rendered; }
  // Screen pixels per CSS pixel of the canvas (the device pixel ratio, rounded to the canvas).
  double PixelsPerCssPixel() const { return _screen.width / _cssWidth; }

 private:
  void UpdateScreen();
  void RouteToInterstitial(InputFrame& frame);

  class LocalStorage;
  WebBackendOptions _options;
  std::unique_ptr<LocalStorage> _storage;
  StorageMirror _mirror;
  ScreenSize _screen{1, 1};
  double _cssWidth = 1, _cssHeight = 1;
  SystemLanguage _language;
  WebAudio _audio;
  Ads::LocalAdNetwork _ads;
  PagePainter _painter;
  double _lastNow = -1;
  double _time = 0;
  int _rendered = 0;
};

}  // namespace Platform::Web
