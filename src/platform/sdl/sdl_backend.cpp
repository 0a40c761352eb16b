#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/resources.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/picture_drawing.h"
#include "platform/sdl/scene_drawing.h"

namespace Platform::Sdl {
namespace {

constexpr double kLongestFrame = 0.25;  // a stall (window dragged, debugger) is not a leap in time
constexpr double kTargetFrame = 1.0 / 60;
constexpr int kMinimumWidth = 240, kMinimumHeight = 320;
// How long a new window waits for a window manager to tell its frame; one comes within a few
// milliseconds, and without a window manager none ever does.
constexpr uint64_t kFrameWaitMs = 250;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

std::vector<DisplayAreas> Displays() {
  std::vector<DisplayAreas> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds, usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    displays.push_back(
        {{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}});
  }
  return displays;
}

}  // namespace

SystemLanguage SystemDeviceLanguage() {
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    SystemLanguage found = SystemLanguages::Unknown;
    // The list ends at an entry with a null language. The first one the parser knows wins, and the
    // environment variables are tried only if none is known.
    for (SDL_Locale* l = locales; l->language != nullptr && found == SystemLanguages::Unknown; ++l)
      found = ParseSystemLanguage(l->language);
    SDL_free(locales);
    if (found != SystemLanguages::Unknown) return found;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(name); value && *value) {
      const SystemLanguage parsed = ParseSystemLanguage(value);
      if (parsed != SystemLanguages::Unknown) return parsed;
    }
  }
  return SystemLanguages::Unknown;
}

SdlBackend::SdlBackend(SdlBackendOptions options)
    : _options(std::move(options)),
      _language(_options.Language.value_or(SystemLanguages::Unknown)),
      _audio(_options.Warn, _options.Audio) {
  if (_options.Width <= 0 || _options.Height <= 0) throw std::out_of_range("Width, Height");
  if (_options.Headless && !_options.FixedStep) _options.FixedStep = kTargetFrame;
  _subsystems = _options.Headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_InitSubSystem(_subsystems) != 0) Fail("cannot start SDL");
  if (!_options.Language) _language = SystemDeviceLanguage();

  if (_options.Headless) {
    _offscreen = std::make_unique<OffscreenTarget>(_options.Width, _options.Height);
    _painter = std::make_unique<Painter>(_offscreen->Renderer());
  } else {
    const std::vector<DisplayAreas> displays = Displays();
    // First without the frame, which only a window on screen has.
    const PlacementRequest request{.width = _options.Width,
                                   .height = _options.Height,
                                   .x = _options.X,
                                   .y = _options.Y,
                                   .fitToDisplay = _options.FitToDisplay,
                                   .minWidth = kMinimumWidth,
                                   .minHeight = kMinimumHeight};
    const Area place = PlaceWindow(request, displays);
    _window.reset(SDL_CreateWindow(_options.Title.c_str(), place.x, place.y, place.width,
                                   place.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) Fail("cannot open the window");
    SDL_SetWindowMinimumSize(_window.get(), kMinimumWidth, kMinimumHeight);
    if (const PicturePtr& icon = _options.Icon) {
      SurfacePtr iconSurface(SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint8_t*>(icon->rgba.data()), icon->width, icon->height, 32, icon->width * 4,
          SDL_PIXELFORMAT_RGBA32));
      if (iconSurface) SDL_SetWindowIcon(_window.get(), iconSurface.get());
    }
    _windowRenderer.reset(SDL_CreateRenderer(_window.get(), -1,
                                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_windowRenderer)
      _windowRenderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!_windowRenderer) Fail("cannot create a renderer for the window");
    _painter = std::make_unique<Painter>(_windowRenderer.get());
    // After the renderer: making it may make the window again, placed anew by the system.
    PlaceInFrame(request, displays);
    RememberWindowedPlace();
    if (_options.Fullscreen) SetFullscreen(true);
    SDL_StartTextInput();
  }
  UpdateGeometry();
}

SdlBackend::~SdlBackend() {
  // The painter draws through a renderer, and the window's renderer belongs to the window, so they
  // go in this order and all before SDL's subsystems stop.
  _painter.reset();
  _windowRenderer.reset();
  _window.reset();
  _offscreen.reset();
  SDL_QuitSubSystem(_subsystems);
}

void SdlBackend::AttachResources(Resources& resources) {
  resources.SetPictureDrawer(&PictureOfDrawing);
}

ScreenSize SdlBackend::Screen() const {
  if (_offscreen) return {_offscreen->Width(), _offscreen->Height()};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_windowRenderer.get(), &w, &h);
  return {w, h};
}

// A window manager's frame is known only once the window shows, and a new window's place is
// taken as its frame's, which moves the client area down by the title bar. Placed again with
// the frame, the window and its frame fit the display, and the client area is exactly where it
// was asked to be: a remembered place does not creep at every start.
void SdlBackend::PlaceInFrame(const PlacementRequest& request,
                              const std::vector<DisplayAreas>& displays) {
  FrameBorders frame;
  const uint64_t deadline = SDL_GetTicks64() + kFrameWaitMs;
  while (true) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(_window.get(), &frame.top, &frame.left, &frame.bottom,
                                 &frame.right) != 0) {
      frame = {};  // a driver that cannot tell has no frame to wait for
      break;
    }
    if (frame.top != 0 || frame.left != 0 || frame.bottom != 0 || frame.right != 0) break;
    if (SDL_GetTicks64() >= deadline) break;  // no window manager: no frame
    SDL_Delay(5);
  }
  const Area place = PlaceWindow(request, displays, frame);
  int width = 0, height = 0;
  SDL_GetWindowSize(_window.get(), &width, &height);
  if (width != place.width || height != place.height)
    SDL_SetWindowSize(_window.get(), place.width, place.height);
  SDL_PumpEvents();
  int x = 0, y = 0;
  SDL_GetWindowPosition(_window.get(), &x, &y);
  if (x != place.x || y != place.y) SDL_SetWindowPosition(_window.get(), place.x, place.y);
}

void SdlBackend::UpdateGeometry() {
  _repaint = true;
  const ScreenSize pixels = Screen();
  int w = pixels.width, h = pixels.height;
  if (_window) SDL_GetWindowSize(_window.get(), &w, &h);
  _mapping.SetGeometry(w, h, pixels.width, pixels.height);
}

void SdlBackend::RememberWindowedPlace() {
  // In full screen SDL would report the full-screen size, so the last windowed place is left as it
  // was.
  if (!_window || _fullscreen) return;
  SDL_GetWindowPosition(_window.get(), &_windowed.X, &_windowed.Y);
  SDL_GetWindowSize(_window.get(), &_windowed.Width, &_windowed.Height);
}

std::optional<WindowPlacement> SdlBackend::Placement() const {
  if (!_window) return std::nullopt;
  WindowPlacement placement = _windowed;
  // A windowed place is read live, to include moves since it was last remembered. In full screen
  // the remembered one is returned, so the caller still learns where the window belongs.
  if (!_fullscreen) {
    SDL_GetWindowPosition(_window.get(), &placement.X, &placement.Y);
    SDL_GetWindowSize(_window.get(), &placement.Width, &placement.Height);
  }
  placement.Fullscreen = _fullscreen;
  return placement;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (!_window || fullscreen == _fullscreen) return;
  RememberWindowedPlace();
  if (SDL_SetWindowFullscreen(_window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    if (_options.Warn)
      _options.Warn(std::string("cannot change to full screen: ") + SDL_GetError());
    return;
  }
  _fullscreen = fullscreen;
  if (!fullscreen) {  // back where it was, whatever the window manager does
    SDL_SetWindowSize(_window.get(), _windowed.Width, _windowed.Height);
    SDL_SetWindowPosition(_window.get(), _windowed.X, _windowed.Y);
  }
  UpdateGeometry();
}

void SdlBackend::Resize(int width, int height) {
  if (width <= 0 || height <= 0) throw std::out_of_range("width, height");
  if (_offscreen) {
    // The painter holds the old target's renderer, so it goes before that target is replaced.
    _painter.reset();
    _offscreen = std::make_unique<OffscreenTarget>(width, height);
    _painter = std::make_unique<Painter>(_offscreen->Renderer());
  } else {
    SDL_SetWindowSize(_window.get(), width, height);
  }
  UpdateGeometry();
}

void SdlBackend::Inject(const InputFrame& input) {
  // Several calls before the next BeginFrame add up: lists and text are appended in call order,
  // and flags stay set once set.
  _injected.pointer.insert(_injected.pointer.end(), input.pointer.begin(), input.pointer.end());
  _injected.backKey |= input.backKey;
  _injected.menuKey |= input.menuKey;
  _injected.keys.insert(_injected.keys.end(), input.keys.begin(), input.keys.end());
  _injected.typedText += input.typedText;
  _injected.backspaces += input.backspaces;
  _injected.closeRequested |= input.closeRequested;
}

double SdlBackend::BeginFrame(InputFrame& input) {
  // The clock: fixed steps, or the wall clock paced to about 60 frames a second when the
  // renderer does not wait for the display itself.
  double dt = 0;
  const uint64_t now = SDL_GetPerformanceCounter();
  if (_options.FixedStep) {
    dt = _firstFrame ? 0 : *_options.FixedStep;
  } else if (!_firstFrame) {
    const double frequency = double(SDL_GetPerformanceFrequency());
    dt = double(now - _lastCounter) / frequency;
    if (dt < kTargetFrame * 0.9) {
      SDL_Delay(uint32_t((kTargetFrame - dt) * 1000));
      dt = double(SDL_GetPerformanceCounter() - _lastCounter) / frequency;
    }
    dt = std::min(dt, kLongestFrame);
  }
  _lastCounter = SDL_GetPerformanceCounter();
  _firstFrame = false;
  _time += dt;

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Shown, exposed, resized, restored: the window's content may be gone.
    if (event.type == SDL_WINDOWEVENT) _repaint = true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      UpdateGeometry();
    // F11 is the window's own key: full screen on or off, whatever the game shows.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
      SetFullscreen(!_fullscreen);
      continue;
    }
    _mapping.Map(event, input);
  }
  // Device events first, then the injected ones.
  input.pointer.insert(input.pointer.end(), _injected.pointer.begin(), _injected.pointer.end());
  input.backKey |= _injected.backKey;
  input.menuKey |= _injected.menuKey;
  input.keys.insert(input.keys.end(), _injected.keys.begin(), _injected.keys.end());
  input.typedText += _injected.typedText;
  input.backspaces += _injected.backspaces;
  input.closeRequested |= _injected.closeRequested;
  _injected = {};

  _ads.Advance(dt);
  RouteToInterstitial(input);
  return dt;
}

// A full-screen interstitial covers the game: it takes every press, closes on its close
// button or the back key, and the game hears none of it.
void SdlBackend::RouteToInterstitial(InputFrame& frame) {
  if (!_ads.ShowingInterstitial()) return;
  const ScreenSize screen = Screen();
  const RectF close = InterstitialCloseRect(screen);
  bool closing = frame.backKey;
  for (const auto& p : frame.pointer) {
    // Pointer positions count up from the bottom edge and the close rectangle down from the top:
    // on a screen 800 high, a y of 780 becomes 20.
    const float x = p.position.x, y = screen.height - p.position.y;
    if (p.kind == InputFrame::PointerEvent::Kind::Up && x >= close.X && x <= close.X + close.W &&
        y >= close.Y && y <= close.Y + close.H)
      closing = true;
  }
  // Cleared even when the interstitial closes now, so the press that closes it does not also act
  // in the game. A request to close the program still gets through.
  frame.pointer.clear();
  frame.backKey = false;
  frame.menuKey = false;
  frame.keys.clear();
  if (closing) _ads.CloseInterstitial();
}

void SdlBackend::Render(const Scene& scene) {
  const ScreenSize screen = Screen();
  DrawList list = DrawScene(scene, screen, _time);
  DrawAds(_ads, screen, list);
  ++_rendered;
  // The window's picture is read back from the frame just painted.
  const bool readBack = _screenshot && !_offscreen;
  const bool paint = _repaint || readBack || list != _onScreen;
  if (paint) {
    _painter->Paint(list);
    ++_painted;
    _repaint = false;
    _onScreen = std::move(list);
  }
  if (_screenshot) {
    const std::string path = std::move(*_screenshot);
    _screenshot.reset();
    if (_offscreen) {
      _offscreen->SavePng(path);
    } else {
      SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32,
                                                     SDL_PIXELFORMAT_RGBA32));
      if (!shot || SDL_RenderReadPixels(_windowRenderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                        shot->pixels, shot->pitch) != 0)
        Fail("cannot read the frame for " + path);
      SaveSurfacePng(shot.get(), path);
    }
  }
  if (paint && _windowRenderer) SDL_RenderPresent(_windowRenderer.get());
}

void SdlBackend::ScreenshotNextFrame(std::string path) {
  // A second call before the next Render replaces the first path.
  _screenshot = std::move(path);
}

void SdlBackend::SaveLastFrame(const std::string& path) const {
  // Only the offscreen target can still be read after Render; a window's frame has already been
  // presented.
  if (!_offscreen)
    throw std::logic_error("SaveLastFrame needs a headless backend; use ScreenshotNextFrame");
  _offscreen->SavePng(path);
}

}  // namespace Platform::Sdl
