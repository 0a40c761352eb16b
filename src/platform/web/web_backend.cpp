/*
 * Joins the game's frame loop to the page through the ts_web_ calls. Construction restores the
 * settings files, then reads the language and the canvas size. In each frame BeginFrame measures
 * time, refreshes the screen size, drains the page's events and lets an open interstitial take
 * them; Render draws the scene with the ads on top; AfterFrame stores changed settings. Input,
 * drawing and ads share the one screen size.
 */
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/resources.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/scene_drawing.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_input.h"

namespace Platform::Web {

namespace {

// A frame longer than this (a hidden tab, a pause in the debugger) counts as this long.
constexpr double kLongestFrame = 0.1;

// Takes over a string the page allocated: the text is copied before the buffer is freed, so the
// caller must not use the pointer again. Null gives an empty string.
std::string Owned(char* text) {
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

}  // namespace

// The page's localStorage.
class WebBackend::LocalStorage final : public KeyValueStore {
 public:
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    std::istringstream lines(Owned(ts_web_storage_keys()));
    for (std::string key; std::getline(lines, key);)
      if (!key.empty()) keys.push_back(key);
    return keys;
  }
  std::optional<std::string> Get(const std::string& key) const override {
    char* value = ts_web_storage_get(key.c_str());
    // Null has to be caught before Owned, which would turn a missing key into an entry with empty
    // text.
    if (!value) return std::nullopt;
    return Owned(value);
  }
  bool Set(const std::string& key, const std::string& value) override {
    return ts_web_storage_set(key.c_str(), value.data(), static_cast<int>(value.size())) != 0;
  }
  void Remove(const std::string& key) override { ts_web_storage_remove(key.c_str()); }
};

bool WebBackend::PrefersReducedMotion() const {
  return ts_web_prefers_reduced_motion() != 0;
}

WebBackend::WebBackend(WebBackendOptions options)
    : _options(std::move(options)),
      _storage(std::make_unique<LocalStorage>()),
      _mirror(
          _options.SettingsFolder, _options.StoragePrefix, *_storage,
          _options.Warn ? _options.Warn
                        : [](const std::string& text) { std::cerr << text << "\n"; }) {
  _mirror.Restore();
  char languages[512] = {};
  ts_web_languages(languages, sizeof languages);
  _language = FirstKnownLanguage(languages);
  UpdateScreen();
}

// Defined here because destroying the unique_ptr needs the complete LocalStorage, which the header
// only declares.
WebBackend::~WebBackend() = default;

void WebBackend::UpdateScreen() {
  double css[3] = {1, 1, 1};
  ts_web_canvas_css_size(css);
  // At least 1, so that a canvas without area cannot make PixelsPerCssPixel divide by zero.
  _cssWidth = std::max(css[0], 1.0);
  _cssHeight = std::max(css[1], 1.0);
  _screen = DeviceSize(_cssWidth, _cssHeight, css[2]);
  ts_web_set_canvas_size(_screen.width, _screen.height);
}

void WebBackend::AttachResources(Resources& resources) {
  resources.SetPictureDrawer(DrawOnPage);
}

double WebBackend::BeginFrame(InputFrame& input) {
  const double now = emscripten_get_now() / 1000;
  // The first frame has no predecessor (_lastNow is -1) and lasts 0 seconds. After that, a 3
  // second gap counts as 0.1, and a clock that steps back counts as 0.
  const double dt = _lastNow < 0 ? 0 : std::clamp(now - _lastNow, 0.0, kLongestFrame);
  _lastNow = now;
  _time += dt;
  // Must come before the event loop, which converts positions with _screen.
  UpdateScreen();

  using Kind = InputFrame::PointerEvent::Kind;
  double values[5];
  char key[64];
  while (const int type = ts_web_next_event(values, key, sizeof key)) {
    if (type == 4) {
      MapKey({key, values[0] != 0, values[1] != 0, values[2] != 0}, input);
      continue;
    }
    const Kind kind = type == 1 ? Kind::Down : type == 2 ? Kind::Up : Kind::Move;
    // Positions are read against the canvas's size when the event came.
    const Vector2 at = ToScreen(values[1], values[2], values[3], values[4], _screen);
    input.pointer.push_back({kind, static_cast<int>(values[0]), at});
  }
  _ads.Advance(dt);
  RouteToInterstitial(input);
  return dt;
}

// A full-screen interstitial covers the game: it takes every press and closes on its close
// button or the back key.
void WebBackend::RouteToInterstitial(InputFrame& frame) {
  if (!_ads.ShowingInterstitial()) return;
  const Sdl::RectF close = Sdl::InterstitialCloseRect(_screen);
  bool closing = frame.backKey;
  for (const auto& p : frame.pointer) {
    // Pointer heights are flipped to match the button's rectangle: on a screen 800 high, a
    // position of 790 becomes 10.
    const float x = p.position.x, y = _screen.height - p.position.y;
    if (p.kind == InputFrame::PointerEvent::Kind::Up && x >= close.X && x <= close.X + close.W &&
        y >= close.Y && y <= close.Y + close.H)
      closing = true;
  }
  // Cleared only after the loop has looked for the closing release; the game then sees none of
  // this input, even in the frame that closes the interstitial.
  frame.pointer.clear();
  frame.backKey = frame.menuKey = false;
  frame.keys.clear();
  if (closing) _ads.CloseInterstitial();
}

void WebBackend::Render(const Scene& scene) {
  Sdl::DrawList list = Sdl::DrawScene(scene, _screen, _time);
  Sdl::DrawAds(_ads, _screen, list);
  _painter.Paint(list, ++_rendered);
}

void WebBackend::AfterFrame() {
  // The result can be ignored: an entry the store refused is tried again after the next frame.
  _mirror.Sync();
}

}  // namespace Platform::Web
