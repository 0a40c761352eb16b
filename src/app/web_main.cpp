// The game in a web page: the same scenes and managers as the desktop, on the browser backend,
// one frame per animation frame of the page. Settings and the saved game live in a folder of the
// in-memory file system that the backend keeps in the browser's storage. The page has no ads.
#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/ads_off.h"
#include "app/game_assets.h"
#include "app/scene_registration.h"
#include "platform/application.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_backend.h"

namespace {

using namespace Corvanta::Tessellon;

constexpr const char* kSettingsFolder = "/settings";
constexpr const char* kStoragePrefix = "tessellon/";

struct Page {
  Platform::Web::WebBackend backend;
  App::AdsOffBackend adsOff;
  Platform::Application app;

  static Platform::ApplicationOptions Options() {
    Platform::ApplicationOptions options = Platform::ApplicationOptions::PreferencesIn(kSettingsFolder);
    options.logEcho = &std::cerr;
    options.logEchoLevel = Platform::LogLevel::Warning;
    return options;
  }
  Page()
      : backend({.SettingsFolder = kSettingsFolder, .StoragePrefix = kStoragePrefix, .Warn = {}}),
        adsOff(backend),
        app(adsOff, Options()) {}
};

// Lives as long as the page: the browser ends it, never the program.
Page* page = nullptr;

void Keep() {
  page->app.Prefs().Flush();
  page->backend.AfterFrame();
}

void Frame() {
  page->app.RunFrame();
  page->backend.AfterFrame();
  if (page->app.QuitRequested()) {  // the main menu's quit: the page says the game has ended
    Keep();
    emscripten_cancel_main_loop();
    ts_web_closed();
  }
}

}  // namespace

// The page calls it when it is hidden or left, so that nothing set is lost.
extern "C" EMSCRIPTEN_KEEPALIVE void ts_web_flush() {
  if (page) Keep();
}

int main() {
  try {
    page = new Page();
    const App::GameAssets assets = App::LoadGameAssets(page->app.Resources(), {});
    App::RegisterScenes(page->app.Scenes(), assets);
    page->app.OpenScene(App::DefaultScene());
  } catch (const std::exception& e) {
    std::cerr << "tessellon: " << e.what() << "\n";
    return 1;
  }
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
