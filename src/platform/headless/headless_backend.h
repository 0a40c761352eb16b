#pragma once
// The backend without a display: a virtual clock with a fixed step, scripted input, recorded
// audio, the local ad network, a settable screen and device language. Used by the tests and
// to run the game without a window.
//
//   Headless::HeadlessBackend backend;
//   Application app(backend, ApplicationOptions::PreferencesIn(dir));
//   backend.Press({270, 480});   // applies to the next frame
//   app.RunFrame();
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_audio.h"
#include "platform/local_ad_network.h"

namespace Platform::Headless {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  // --- Settings --------------------------------------------------------------------------
  void SetFrameStep(double seconds) { _step = seconds; }
  double FrameStep() const { return _step; }
  void SetScreen(int width, int height) { _screen = {width, height}; }
  void SetDeviceLanguage(SystemLanguage language) { _language = language; }
  void SetPrefersReducedMotion(bool reduced) { _reducedMotion = reduced; }
  // False: a device without an ad network (AdNetwork() is null), as the desktop's.
  void SetHasAdNetwork(bool has) { _hasAdNetwork = has; }

  // --- Scripted input: each call adds to the events of the next frame ------------------
  void Press(Vector2 screen, int pointerId = 0);
  void Release(Vector2 screen, int pointerId = 0);
  void MovePointer(Vector2 screen, int pointerId = 0);
  // Press and release in the same frame.
  void Tap(Vector2 screen);
  void PressBack();
  void PressMenu();
  void PressKey(Key key);
  void Type(std::string utf8);
  void Erase(int count = 1);
  void RequestClose();

  // --- What happened -------------------------------------------------------------------
  HeadlessAudio& RecordedAudio() { return _audio; }
  Ads::LocalAdNetwork& LocalAds() { return _ads; }
  int RenderedFrames() const { return _rendered; }

  // --- Backend -------------------------------------------------------------------------
  double BeginFrame(InputFrame& input) override;
  void Render(const Scene& scene) override;
  ScreenSize Screen() const override { return _screen; }
  SystemLanguage DeviceLanguage() const override { return _language; }
  bool PrefersReducedMotion() const override { return _reducedMotion; }
  AudioDevice& Audio() override { return _audio; }
  Ads::AdNetwork* AdNetwork() override { return _hasAdNetwork ? &_ads : nullptr; }

 private:
  double _step = 1.0 / 60.0;
  ScreenSize _screen{540, 960};
  SystemLanguage _language = SystemLanguages::English;
  bool _reducedMotion = false;
  InputFrame _next;
  HeadlessAudio _audio;
  Ads::LocalAdNetwork _ads;
  bool _hasAdNetwork = true;
  int _rendered = 0;
};

}  // namespace Platform::Headless
