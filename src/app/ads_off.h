#pragma once
// `--ads off`: the game runs with no advertising at all. NoAdNetwork has the SDK's interface
// and never serves an ad (its views never load and raise no event); AdsOffBackend hands it to
// the game in place of the backend's own network, forwarding everything else.
#include <memory>

#include "platform/ads.h"
#include "platform/backend.h"

namespace Corvanta::Tessellon::App {

class NoAdNetwork : public Platform::Ads::AdNetwork {
 public:
  // Completes at once, with no adapter.
  void Initialize(
      std::function<void(const Platform::Ads::InitializationStatus&)> onComplete) override;
  void SetRequestConfiguration(const Platform::Ads::RequestConfiguration&) override {}
  std::shared_ptr<Platform::Ads::BannerView> CreateBannerView(
      const std::string& adUnitId, Platform::Ads::AdSize size,
      Platform::Ads::AdPosition position) override;
  std::shared_ptr<Platform::Ads::InterstitialAd> CreateInterstitial(
      const std::string& adUnitId) override;
};

class AdsOffBackend : public Platform::Backend {
 public:
  explicit AdsOffBackend(Platform::Backend& inner) : _inner(inner) {}

  double BeginFrame(Platform::InputFrame& input) override { return _inner.BeginFrame(input); }
  void Render(const Platform::Scene& scene) override { _inner.Render(scene); }
  Platform::ScreenSize Screen() const override { return _inner.Screen(); }
  Platform::SystemLanguage DeviceLanguage() const override { return _inner.DeviceLanguage(); }
  Platform::AudioDevice& Audio() override { return _inner.Audio(); }
  Platform::Ads::AdNetwork& AdNetwork() override { return _none; }
  void AttachResources(Platform::Resources& resources) override {
    _inner.AttachResources(resources);
  }

 private:
  Platform::Backend& _inner;
  NoAdNetwork _none;
};

}  // namespace Corvanta::Tessellon::App
