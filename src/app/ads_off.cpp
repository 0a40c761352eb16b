/*
 * Ad objects whose calls do nothing, so the ad manager can run its usual path of create, subscribe
 * and LoadAd with no special case for a game without ads. The network's factory methods hand out a
 * banner or an interstitial that keeps what it was created with, only to answer its getters.
 */
#include "app/ads_off.h"

namespace Corvanta::Tessellon::App {

namespace Ads = Platform::Ads;

namespace {

class NoBanner : public Ads::BannerView {
 public:
  NoBanner(std::string adUnitId, Ads::AdSize size, Ads::AdPosition position)
      : _adUnitId(std::move(adUnitId)), _size(size), _position(position) {}
  void LoadAd(const Ads::AdRequest&) override {}
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
  const std::string& AdUnitId() const override { return _adUnitId; }
  Ads::AdSize Size() const override { return _size; }
  Ads::AdPosition Position() const override { return _position; }

 private:
  std::string _adUnitId;
  Ads::AdSize _size;
  Ads::AdPosition _position;
};

class NoInterstitial : public Ads::InterstitialAd {
 public:
  explicit NoInterstitial(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}
  void LoadAd(const Ads::AdRequest&) override {}
  // Staying false sends AdmobManager::ShowInterstitial to its log line instead of Show.
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
  const std::string& AdUnitId() const override { return _adUnitId; }

 private:
  std::string _adUnitId;
};

}  // namespace

void NoAdNetwork::Initialize(std::function<void(const Ads::InitializationStatus&)> onComplete) {
  // Runs before Initialize returns, with an empty status, so AdmobManager::OnInitialized loops
  // over nothing. The test is needed because calling an empty std::function throws
  // std::bad_function_call.
  if (onComplete) onComplete({});
}

std::shared_ptr<Ads::BannerView> NoAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                               Ads::AdSize size,
                                                               Ads::AdPosition position) {
  return std::make_shared<NoBanner>(adUnitId, size, position);
}

std::shared_ptr<Ads::InterstitialAd> NoAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  return std::make_shared<NoInterstitial>(adUnitId);
}

}  // namespace Corvanta::Tessellon::App
