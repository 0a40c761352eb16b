#include "ads/admob_manager.h"

#include <string>
#include <utility>

#include "platform/application.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

namespace Ads = Platform::Ads;

AdmobManager* AdmobManager::instance = nullptr;

AdmobManager::AdmobManager(AdUnitSettings adUnits) : _adUnits(std::move(adUnits)) {}

AdmobManager::~AdmobManager() {
  // A manager ended without OnDestroy (its object never created) must not leave the
  // instance dangling either.
  if (instance == this) instance = nullptr;
}

std::shared_ptr<Ads::BannerView> AdmobManager::BannerView() const {
  std::lock_guard lock(_mutex);
  return _bannerView;
}

std::shared_ptr<Ads::InterstitialAd> AdmobManager::Interstitial() const {
  std::lock_guard lock(_mutex);
  return _interstitial;
}

void AdmobManager::OnCreate() {
  if (instance != nullptr && instance != this) {
    Object().Destroy();
    return;
  }
  instance = this;
  Ads::AdNetwork* network = App().AdNetwork();
  if (network == nullptr) {
    Log("No ad network on this device: no advertisements are shown.");
    Object().KeepAcrossScenes();
    return;
  }
  // Not awaited: the adapter lines may come after the first load events.
  network->Initialize([this, alive = AliveToken()](const Ads::InitializationStatus& s) {
    if (!alive.expired()) OnInitialized(s);
  });
  if (BannerView() == nullptr) RequestBanner();
  if (Interstitial() == nullptr) RequestInterstitial();
  Object().KeepAcrossScenes();
}

void AdmobManager::OnDestroy() {
  // Only the instance gives the place up; a copy that destroyed itself never held it.
  if (instance == this) instance = nullptr;
}

void AdmobManager::OnInitialized(const Ads::InitializationStatus& status) {
  for (const auto& [name, adapter] : status) {
    switch (adapter.initializationState) {
      case Ads::AdapterState::NotReady:
        Log("Adapter: " + name + " not ready.");
        break;
      case Ads::AdapterState::Ready:
        Log("Adapter: " + name + " is initialized.");
        break;
      default:  // a state this game does not know says nothing
        break;
    }
  }
}

Ads::AdRequest AdmobManager::CreateAdRequest() {
  // Set again before every request: whatever else changed the global configuration, this
  // game's requests are never tagged as child-directed.
  Ads::RequestConfiguration configuration;
  configuration.tagForChildDirectedTreatment = Ads::TagForChildDirectedTreatment::False;
  if (Ads::AdNetwork* network = App().AdNetwork()) network->SetRequestConfiguration(configuration);
  return Ads::AdRequest{};
}

template <class Sender, class Args>
auto AdmobManager::Bind(void (AdmobManager::*handler)(Sender*, const Args&)) {
  return [this, handler, alive = AliveToken()](Sender* sender, const Args& args) {
    if (!alive.expired()) (this->*handler)(sender, args);
  };
}

void AdmobManager::RequestBanner() {
  Ads::AdNetwork* network = App().AdNetwork();
  if (network == nullptr) return;
  auto view = network->CreateBannerView(_adUnits.bannerAdUnitId, Ads::AdSize::SmartBanner(),
                                        Ads::AdPosition::Bottom);
  {
    std::lock_guard lock(_mutex);
    _bannerView = view;
  }
  view->OnAdLoaded.Subscribe(Bind(&AdmobManager::HandleAdLoaded));
  view->OnAdFailedToLoad.Subscribe(Bind(&AdmobManager::HandleAdFailedToLoad));
  view->OnAdOpening.Subscribe(Bind(&AdmobManager::HandleAdOpened));
  view->OnAdClosed.Subscribe(Bind(&AdmobManager::HandleAdClosed));
  // Outside the lock: an SDK may raise a failure from inside LoadAd.
  view->LoadAd(CreateAdRequest());
}

void AdmobManager::RequestInterstitial() {
  Ads::AdNetwork* network = App().AdNetwork();
  if (network == nullptr) return;
  auto ad = network->CreateInterstitial(_adUnits.interstitialAdUnitId);
  {
    std::lock_guard lock(_mutex);
    _interstitial = ad;
  }
  ad->OnAdLoaded.Subscribe(Bind(&AdmobManager::HandleInterstitialLoaded));
  ad->OnAdFailedToLoad.Subscribe(Bind(&AdmobManager::HandleInterstitialFailedToLoad));
  ad->OnAdOpening.Subscribe(Bind(&AdmobManager::HandleInterstitialOpened));
  ad->OnAdClosed.Subscribe(Bind(&AdmobManager::HandleInterstitialClosed));
  ad->LoadAd(CreateAdRequest());
}

void AdmobManager::ShowOrLoadBannerAndLoadInterstitial() {
  if (auto banner = BannerView())
    banner->Show();
  else
    LoadBanner();
  LoadInterstitial();
}

void AdmobManager::ShowInterstitial() {
  auto ad = Interstitial();
  if (ad != nullptr && ad->IsLoaded()) {
    ad->Show();
  } else {
    Log("Interstitial is not ready yet.");
  }
}

void AdmobManager::Log(std::string text) {
  App().Log().Log(std::move(text));
}

// --- Banner events ------------------------------------------------------------------------

void AdmobManager::HandleAdLoaded(Ads::BannerView*, const Ads::EventArgs&) {
  Log("HandleAdLoaded event received.");
}

void AdmobManager::HandleAdFailedToLoad(Ads::BannerView* sender,
                                        const Ads::AdFailedToLoadEventArgs& args) {
  {
    // Dropped, not destroyed; the next scene start that finds none requests a new one.
    std::lock_guard lock(_mutex);
    if (_bannerView.get() == sender) _bannerView = nullptr;
  }
  Log("HandleFailedToReceiveAd event received with message: " + args.loadAdError.GetMessage());
}

void AdmobManager::HandleAdOpened(Ads::BannerView*, const Ads::EventArgs&) {
  Log("HandleAdOpened event received");
}

void AdmobManager::HandleAdClosed(Ads::BannerView*, const Ads::EventArgs&) {
  Log("HandleAdClosed event received");
}

// --- Interstitial events ------------------------------------------------------------------

void AdmobManager::HandleInterstitialLoaded(Ads::InterstitialAd*, const Ads::EventArgs&) {
  Log("HandleInterstitialLoaded event received.");
}

void AdmobManager::HandleInterstitialFailedToLoad(Ads::InterstitialAd* sender,
                                                  const Ads::AdFailedToLoadEventArgs& args) {
  {
    std::lock_guard lock(_mutex);
    if (_interstitial.get() == sender) _interstitial = nullptr;
  }
  Log("HandleInterstitialFailedToLoad event received with message: " +
      args.loadAdError.GetMessage());
}

void AdmobManager::HandleInterstitialOpened(Ads::InterstitialAd*, const Ads::EventArgs&) {
  Log("HandleInterstitialOpened event received");
}

void AdmobManager::HandleInterstitialClosed(Ads::InterstitialAd* sender, const Ads::EventArgs&) {
  // The same interstitial is loaded again at once, so the next game end finds one ready.
  if (sender != nullptr) sender->LoadAd(CreateAdRequest());
  Log("HandleInterstitialClosed event received");
}

}  // namespace Corvanta::Tessellon
