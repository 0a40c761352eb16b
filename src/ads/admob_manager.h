#pragma once
// The long-lived ad manager: initialises the advertising SDK once, keeps one banner view at
// the bottom of the screen and one interstitial loaded in advance, and writes every
// advertising event it hears to the debug log. On a device without an ad network (the
// desktop's, unless told to use the local test network) it says so once and holds no ad:
// every request is skipped, so nothing is ever shown. The first manager created is the instance and
// survives every scene change; a later copy destroys its own object and does nothing else.
//
// Main thread, except the SDK's event handlers: the SDK may raise those on a thread of its
// own, so the two held ads are guarded by a lock and the handlers never touch the scene.
#include <memory>
#include <mutex>

#include "ads/ad_unit_settings.h"
#include "platform/ads.h"
#include "platform/component.h"

namespace Corvanta::Tessellon {

class AdmobManager : public Platform::Component {
 public:
  // The scene hands in the ad units (the defaults are the network's test units).
  explicit AdmobManager(AdUnitSettings adUnits = {});
  ~AdmobManager() override;

  // The live manager, or null: every caller tests it before use. Main thread.
  static AdmobManager* Instance() { return instance; }

  std::shared_ptr<Platform::Ads::BannerView> BannerView() const;
  std::shared_ptr<Platform::Ads::InterstitialAd> Interstitial() const;
  const AdUnitSettings& AdUnits() const { return _adUnits; }

  // Requests a new banner / interstitial; the one held before is replaced, not destroyed.
  // Without an ad network, nothing.
  void LoadBanner() { RequestBanner(); }
  void LoadInterstitial() { RequestInterstitial(); }
  // What a scene with ads does when it starts: shows the banner it holds, or requests one,
  // and requests a fresh interstitial.
  void ShowOrLoadBannerAndLoadInterstitial();
  // Shows the held interstitial when the SDK reports it loaded; otherwise only logs.
  void ShowInterstitial();

  // --- SDK event handlers ------------------------------------------------------------------
  // Events from an ad that is no longer held are logged but change nothing: a late failure
  // of a replaced interstitial must not drop the fresh one.
  void HandleAdLoaded(Platform::Ads::BannerView* sender, const Platform::Ads::EventArgs& args);
  void HandleAdFailedToLoad(Platform::Ads::BannerView* sender,
                            const Platform::Ads::AdFailedToLoadEventArgs& args);
  void HandleAdOpened(Platform::Ads::BannerView* sender, const Platform::Ads::EventArgs& args);
  void HandleAdClosed(Platform::Ads::BannerView* sender, const Platform::Ads::EventArgs& args);
  void HandleInterstitialLoaded(Platform::Ads::InterstitialAd* sender,
                                const Platform::Ads::EventArgs& args);
  void HandleInterstitialFailedToLoad(Platform::Ads::InterstitialAd* sender,
                                      const Platform::Ads::AdFailedToLoadEventArgs& args);
  void HandleInterstitialOpened(Platform::Ads::InterstitialAd* sender,
                                const Platform::Ads::EventArgs& args);
  // Loads the closed interstitial again with a new request.
  void HandleInterstitialClosed(Platform::Ads::InterstitialAd* sender,
                                const Platform::Ads::EventArgs& args);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Platform::Ads::AdRequest CreateAdRequest();
  void RequestBanner();
  void RequestInterstitial();
  void OnInitialized(const Platform::Ads::InitializationStatus& status);
  void Log(std::string text);
  // Wraps a handler so that it does nothing once this manager is gone: the SDK keeps the ads,
  // and with them their handlers, after the manager has ended.
  template <class Sender, class Args>
  auto Bind(void (AdmobManager::*handler)(Sender*, const Args&));

  AdUnitSettings _adUnits;
  mutable std::mutex _mutex;  // guards the two held ads
  std::shared_ptr<Platform::Ads::BannerView> _bannerView;
  std::shared_ptr<Platform::Ads::InterstitialAd> _interstitial;
  static AdmobManager* instance;
};

}  // namespace Corvanta::Tessellon
