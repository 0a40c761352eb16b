#pragma once
// The backend a run of the game drives, with what the run needs of it beyond the Backend
// interface: scripted input, screenshots and the local ad network. The SDL backend gives a
// window or, headless, frames drawn in memory; a build without SDL has the platform's
// headless backend, which draws nothing.
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/window_state.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/local_ad_network.h"

namespace Corvanta::Tessellon::App {

class GameDevice {
 public:
  virtual ~GameDevice() = default;
  virtual Platform::Backend& GetBackend() = 0;
  virtual Platform::Ads::LocalAdNetwork& LocalAds() = 0;
  // Input for the next frame, after the device's own.
  virtual void Inject(const Platform::InputFrame& input) = 0;
  // Whether frames are drawn, so screenshots can be taken.
  virtual bool DrawsFrames() const = 0;
  // Writes the next frame drawn as PNG (Render raises std::runtime_error naming the path when
  // it cannot).
  virtual void ScreenshotNextFrame(const std::string& path) = 0;
  // Writes the frame last drawn as PNG (raises std::runtime_error naming the path).
  virtual void SaveLastFrame(const std::string& path, const Platform::Scene& scene) = 0;
  // The window's size, place and full-screen state now; none without a window.
  virtual std::optional<WindowState> Placement() const { return std::nullopt; }
};

// Whether a window can be shown: a display is named ($DISPLAY, $WAYLAND_DISPLAY), or SDL is
// told which video driver to use ($SDL_VIDEODRIVER, the dummy driver of tests included).
// Without one SDL would fall back to an invisible window, and a run nobody can see or close.
bool DisplayAvailable();

// No window, a fixed step of 1/60 s, no sound.
std::unique_ptr<GameDevice> OpenHeadlessDevice(const CommandLine& line);
// A window of the size, place and full-screen state of `window` on the wall clock, with sound;
// raises std::runtime_error when no window can be opened (no display, or a build without SDL).
std::unique_ptr<GameDevice> OpenWindowDevice(const CommandLine& line, const WindowState& window);

}  // namespace Corvanta::Tessellon::App
