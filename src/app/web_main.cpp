// The game in a web page: the same scenes and managers as the desktop, on the browser backend,
// one frame per animation frame of the page. Settings and the saved game live in a folder of the
// in-memory file system that the backend keeps in the browser's storage. The page has no ads.
// Online play goes to the server ChoosePageServer names, over the browser's WebSocket.
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_assets.h"
#include "app/page_server.h"
#include "app/scene_registration.h"
#include "app/without_ads.h"
#include "online_client/game_session.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_backend.h"
#include "tessellon_version.h"

namespace {

using namespace Corvanta::Tessellon;

constexpr const char* kSettingsFolder = "/settings";
constexpr const char* kStoragePrefix = "tessellon/";

struct Page {
  Platform::Web::WebBackend backend;
  App::WithoutAds withoutAds;
  Platform::Application app;

  static Platform::ApplicationOptions Options() {
    Platform::ApplicationOptions options =
        Platform::ApplicationOptions::PreferencesIn(kSettingsFolder);
    options.logEcho = &std::cerr;
    options.logEchoLevel = Platform::LogLevel::Warning;
    return options;
  }
  Page()
      : backend({.SettingsFolder = kSettingsFolder, .StoragePrefix = kStoragePrefix, .Warn = {}}),
        withoutAds(backend),
        app(withoutAds, Options()) {}
};

// Lives as long as the page: the browser ends it, never the program.
Page* page = nullptr;

// The online session, configured and not connected (the log-in scene starts it).
void ConfigureOnline(Platform::Application& app) {
  char protocol[16] = {}, host[256] = {}, given[1024] = {};
  ts_web_page_address(protocol, sizeof protocol, host, sizeof host);
  ts_web_query_parameter("server", given, sizeof given);
  const App::PageServer server = App::ChoosePageServer(
      given, app.Prefs().GetString(Online::kServerAddressKey), protocol, host);
  for (const std::string& warning : server.warnings) app.Log().Warning(warning);
  Online::OnlineSession::Options options;
  options.connection.address = server.address;
  options.client = std::string("tessellon ") + TESSELLON_VERSION;
  options.log = &app.Log();
  Online::ConfigureGameSession(std::move(options));
}

void Keep() {
  page->app.Prefs().Flush();
  page->backend.AfterFrame();
}

void Frame() {
  const double start = emscripten_get_now();
  page->app.RunFrame();
  page->backend.AfterFrame();
  ts_web_frame_time(emscripten_get_now() - start);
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

// The first active object, depth first, whose path ends in `suffix` (whole names: "A/B" matches
// "X/A/B", not "X/ZA/B").
const Platform::SceneObject* FindBySuffix(const Platform::SceneObject& object,
                                          const std::string& path, std::string_view suffix) {
  const std::string here = path.empty() ? object.Name() : path + "/" + object.Name();
  if (object.ActiveInHierarchy() && here.size() >= suffix.size() &&
      here.compare(here.size() - suffix.size(), suffix.size(), suffix) == 0 &&
      (here.size() == suffix.size() || here[here.size() - suffix.size() - 1] == '/'))
    return &object;
  for (const auto& child : object.Children())
    if (const auto* found = FindBySuffix(*child, here, suffix)) return found;
  return nullptr;
}

// The object of the current scene at `path` (as ts_web_locate names it), or null.
const Platform::SceneObject* Locate(std::string_view wanted) {
  const Platform::SceneObject* object = nullptr;
  if (wanted.starts_with("*/")) {
    for (const auto& root : page->app.CurrentScene().Roots())
      if ((object = FindBySuffix(*root, "", wanted.substr(2)))) break;
  } else {
    object = page->app.CurrentScene().Find(wanted);
  }
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

// The name of the picture the image of the object at `path` shows (for the page's tests), as
// UTF-8 cut to `bytes`; 0 when there is no such object, image or picture.
extern "C" EMSCRIPTEN_KEEPALIVE int ts_web_picture_of(const char* path, char* out, int bytes) {
  if (!page || !path || bytes <= 0) return 0;
  const Platform::SceneObject* object = Locate(path);
  const Platform::Image* image = object ? object->Find<Platform::Image>() : nullptr;
  if (!image || !image->GetPicture()) return 0;
  const std::string& name = image->GetPicture()->name;
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(bytes - 1));
  name.copy(out, n);
  out[n] = '\0';
  return 1;
}

// Where an object of the current scene is on the page, for the page's tests: `path` names it
// from a root, or, as "*/A/B", by the end of its path. Its box in CSS pixels from the canvas's
// top-left (x, y, width, height in out[0..3]; a world object is a point at its centre). 0 when
// no active object has that path.
extern "C" EMSCRIPTEN_KEEPALIVE int ts_web_locate(const char* path, double* out) {
  if (!page || !path) return 0;
  const Platform::SceneObject* object = Locate(path);
  if (!object) return 0;
  const Platform::ScreenSize screen = page->backend.Screen();
  const double scale = page->backend.PixelsPerCssPixel();
  Platform::Rect box;
  if (const auto* element = object->Find<Platform::RectTransform>()) {
    const auto rect = element->ScreenRect(screen.width, screen.height);
    if (!rect) return 0;
    box = *rect;
  } else if (const Platform::Camera* camera = page->app.MainCamera()) {
    const Platform::Vector3 at = camera->WorldToScreenPoint(object->Position());
    box = {at.x, at.y, 0, 0};
  } else {
    return 0;
  }
  out[0] = box.x / scale;
  out[1] = (screen.height - box.y - box.height) / scale;
  out[2] = box.width / scale;
  out[3] = box.height / scale;
  return 1;
}

int main() {
  try {
    page = new Page();
    ConfigureOnline(page->app);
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
