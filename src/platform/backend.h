#pragma once
// What a backend gives the core: the clock, raw input, the screen, the device language,
// sound output, the ad network if the device has one, and drawing of the scene's visual components
// from their data. The core never includes a backend's headers; a backend is chosen once, in the
// app or a test fixture.
#include "platform/input.h"
#include "platform/system_language.h"

namespace Platform {

class Scene;
class AudioDevice;
class Resources;
namespace Ads {
class AdNetwork;
}

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Starts a frame: waits as the backend paces frames, fills `input` with the events since the
  // last frame and returns the seconds since the previous frame.
  virtual double BeginFrame(InputFrame& input) = 0;
  // Draws the scene's visual components (nothing for a backend without a display).
  virtual void Render(const Scene& scene) = 0;

  virtual ScreenSize Screen() const = 0;
  virtual SystemLanguage DeviceLanguage() const = 0;
  // Whether the device asks for as little motion as possible (a browser's reduced-motion
  // preference); the default says no.
  virtual bool PrefersReducedMotion() const { return false; }
  virtual AudioDevice& Audio() = 0;
  // The device's advertising SDK, or null: a device without one shows no advertisements.
  virtual Ads::AdNetwork* AdNetwork() = 0;
  // Lets the backend add its loader for resource files; the default adds none.
  virtual void AttachResources(Resources& /*resources*/) {}
};

}  // namespace Platform
