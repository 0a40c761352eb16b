#pragma once
// An ad network that runs on the machine itself, for the desktop game and the tests: it has
// the SDK's interface (ads.h), loads each ad after a delay of the frame clock, raises every
// event the SDK would on the main thread, and can be told to fail. Backends draw its banner
// and interstitial from the state it exposes (Banners(), ShowingInterstitial()).
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace Platform::Ads {

class LocalAdNetwork : public AdNetwork {
 public:
  struct Options {
    double loadDelaySeconds = 0.5;
    double initializationDelaySeconds = 0.2;
    InitializationStatus adapters{{"LocalAdNetwork", {AdapterState::Ready, "local", 0}}};
  };
  LocalAdNetwork();
  explicit LocalAdNetwork(Options options);
  ~LocalAdNetwork() override;

  // --- The SDK ---------------------------------------------------------------------------
  void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;

  // --- Driving it ------------------------------------------------------------------------
  // Advances the network's clock: completes the initialisation and the loads that are due.
  void Advance(double seconds);
  // Completes every pending initialisation and load now.
  void CompleteAll();
  // Loads requested from now on fail with this message (until SetFailLoads with none).
  void SetFailLoads(std::optional<std::string> message);
  void SetAdapters(InitializationStatus adapters) { _options.adapters = std::move(adapters); }
  void SetLoadDelay(double seconds) { _options.loadDelaySeconds = seconds; }
  // Closes the interstitial being shown (the player's close button): raises its closed event.
  void CloseInterstitial();
  // The player taps a visible banner: raises its opening event, then its closed event.
  void ClickBanner(BannerView& banner);

  // --- What it did (what the backends draw and the tests read) ---------------------------
  struct Record {
    std::string what;  // "initialize", "configure", "banner", "interstitial", "load", "show" ...
    std::string adUnitId;
  };
  const std::vector<Record>& Records() const { return _records; }
  const RequestConfiguration& LastConfiguration() const { return _configuration; }
  int RequestConfigurationCount() const { return _configurationCount; }
  // Banner views that are loaded and not hidden or destroyed.
  std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;
  // The interstitial on screen, or null.
  std::shared_ptr<InterstitialAd> ShowingInterstitial() const;

 private:
  class LocalBanner;
  class LocalInterstitial;
  struct Pending {
    double due;
    std::function<void()> complete;
  };
  void Schedule(double delay, std::function<void()> complete);
  void Note(std::string what, std::string adUnitId);
  // Loads `ad` after the load delay: it fails with the failure message when one is set, else
  // it is loaded. An ad gone or destroyed by then hears nothing.
  template <class Ad>
  void ScheduleLoad(Ad& ad, const char* what);

  Options _options;
  double _now = 0;
  std::deque<Pending> _pending;
  std::optional<std::string> _failMessage;
  RequestConfiguration _configuration;
  int _configurationCount = 0;
  std::vector<Record> _records;
  std::vector<std::weak_ptr<LocalBanner>> _banners;
  std::shared_ptr<LocalInterstitial> _showing;
  friend class LocalBanner;
  friend class LocalInterstitial;
};

}  // namespace Platform::Ads
