#pragma once
// The mobile advertising SDK as the game sees it: initialisation with a completion callback
// reporting each adapter's state, a global request configuration, ad requests, banner views
// and interstitial ads with their loaded, failed-to-load, opening and closed events.
// Handlers take the sender and the event's arguments. The SDK may raise events on any thread
// of its own; the local network (local_ad_network.h) raises them on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Ads {

// --- Initialisation ---------------------------------------------------------------------
enum class AdapterState : int32_t { NotReady = 0, Ready = 1 };
struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};
// Adapter name to status, in the name's order.
using InitializationStatus = std::map<std::string, AdapterStatus>;

// --- Requests ---------------------------------------------------------------------------
enum class TagForChildDirectedTreatment : int32_t { Unspecified = -1, False = 0, True = 1 };
struct RequestConfiguration {
  TagForChildDirectedTreatment tagForChildDirectedTreatment =
      TagForChildDirectedTreatment::Unspecified;
};
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdSize {
  int width = 0;  // 0 with `smart`: the width of the screen
  int height = 0;
  bool smart = false;
  // The SDK's smart banner: the screen's width, a height that suits the screen.
  static AdSize SmartBanner() { return {0, 0, true}; }
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// --- Events -----------------------------------------------------------------------------
struct EventArgs {};
struct LoadAdError {
  int code = 0;
  std::string message;
  const std::string& GetMessage() const { return message; }
};
struct AdFailedToLoadEventArgs {
  LoadAdError loadAdError;
};

// Handlers called in the order subscribed.
template <class Sender, class Args>
class AdEvent {
 public:
  using Handler = std::function<void(Sender* sender, const Args& args)>;
  void Subscribe(Handler handler) { _handlers.push_back(std::move(handler)); }
  void Raise(Sender* sender, const Args& args) const {
    auto copy = _handlers;
    for (const auto& h : copy) h(sender, args);
  }
  std::size_t HandlerCount() const { return _handlers.size(); }

 private:
  std::vector<Handler> _handlers;
};

// --- Ad formats -------------------------------------------------------------------------
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;
  virtual AdSize Size() const = 0;
  virtual AdPosition Position() const = 0;

  AdEvent<BannerView, EventArgs> OnAdLoaded;
  AdEvent<BannerView, AdFailedToLoadEventArgs> OnAdFailedToLoad;
  AdEvent<BannerView, EventArgs> OnAdOpening;
  AdEvent<BannerView, EventArgs> OnAdClosed;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual const std::string& AdUnitId() const = 0;

  AdEvent<InterstitialAd, EventArgs> OnAdLoaded;
  AdEvent<InterstitialAd, AdFailedToLoadEventArgs> OnAdFailedToLoad;
  AdEvent<InterstitialAd, EventArgs> OnAdOpening;
  AdEvent<InterstitialAd, EventArgs> OnAdClosed;
};

// --- The SDK ------------------------------------------------------------------------------
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  // Starts the initialisation; `onComplete` is called once it is done (not necessarily before
  // the first loads).
  virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};

}  // namespace Platform::Ads
