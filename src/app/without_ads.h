#pragma once
// The desktop has no ad network: the game runs on a backend that offers none, so the ad
// manager finds no network and shows nothing. Everything else is the device's own backend.
// (`--ads test` hands the game the device's local test network instead.)
#include "platform/backend.h"

namespace Corvanta::Tessellon::App {

class WithoutAds : public Platform::Backend {
 public:
  explicit WithoutAds(Platform::Backend& inner) : _inner(inner) {}

  double BeginFrame(Platform::InputFrame& input) override { return _inner.BeginFrame(input); }
  void Render(const Platform::Scene& scene) override { _inner.Render(scene); }
  Platform::ScreenSize Screen() const override { return _inner.Screen(); }
  Platform::SystemLanguage DeviceLanguage() const override { return _inner.DeviceLanguage(); }
  Platform::AudioDevice& Audio() override { return _inner.Audio(); }
  Platform::Ads::AdNetwork* AdNetwork() override { return nullptr; }
  void AttachResources(Platform::Resources& resources) override {
    _inner.AttachResources(resources);
  }

 private:
  Platform::Backend& _inner;
};

}  // namespace Corvanta::Tessellon::App
