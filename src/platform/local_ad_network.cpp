/*
 * Simulates an ad network on a clock that moves only through Advance. Initialisation and loads are
 * queued in `_pending` with a due time, and Advance runs them, setting flags on the ads and
 * raising their events. The ads hold a reference to the network and write to its records, so the
 * network must outlive them. Banners are tracked weakly, while the interstitial on screen is owned
 * through `_showing` until it is closed.
 */
#include "platform/local_ad_network.h"

#include <algorithm>

namespace Platform::Ads {

template <class Ad>
void LocalAdNetwork::ScheduleLoad(Ad& ad, const char* what) {
  Note(what, ad.unit);
  // A new request makes an ad that was already loaded count as unloaded until the load completes.
  ad.loaded = false;
  // Weak, so a queued load does not keep alive an ad its owner has dropped.
  std::weak_ptr<Ad> weak = ad.weak_from_this();
  // The failure message is copied at request time, so a later SetFailLoads does not affect loads
  // already queued.
  Schedule(_options.loadDelaySeconds, [weak, fail = _failMessage] {
    auto self = weak.lock();
    if (!self || self->destroyed) return;
    if (fail) {
      self->OnAdFailedToLoad.Raise(self.get(), {{3, *fail}});
    } else {
      // Set before the event, so a handler can show the ad straight away.
      self->loaded = true;
      self->OnAdLoaded.Raise(self.get(), {});
    }
  });
}

// The methods only record the call and flip flags; VisibleBanners works out from those flags what
// is on screen. Loading leaves `hidden` alone, so a banner hidden while it loads stays hidden
// afterwards.
class LocalAdNetwork::LocalBanner final : public BannerView,
                                          public std::enable_shared_from_this<LocalBanner> {
 public:
  LocalBanner(LocalAdNetwork& owner, std::string unitId, AdSize adSize, AdPosition adPosition)
      : network(owner), unit(std::move(unitId)), size(adSize), position(adPosition) {}

  void LoadAd(const AdRequest&) override { network.ScheduleLoad(*this, "load banner"); }
  void Show() override {
    network.Note("show banner", unit);
    hidden = false;
  }
  void Hide() override {
    network.Note("hide banner", unit);
    hidden = true;
  }
  void Destroy() override {
    network.Note("destroy banner", unit);
    destroyed = true;
  }
  const std::string& AdUnitId() const override { return unit; }
  AdSize Size() const override { return size; }
  AdPosition Position() const override { return position; }

  LocalAdNetwork& network;
  std::string unit;
  AdSize size;
  AdPosition position;
  bool loaded = false, hidden = false, destroyed = false;
};

class LocalAdNetwork::LocalInterstitial final
    : public InterstitialAd,
      public std::enable_shared_from_this<LocalInterstitial> {
 public:
  LocalInterstitial(LocalAdNetwork& owner, std::string unitId)
      : network(owner), unit(std::move(unitId)) {}

  void LoadAd(const AdRequest&) override { network.ScheduleLoad(*this, "load interstitial"); }
  bool IsLoaded() const override { return loaded && !destroyed; }
  void Show() override {
    // Only one interstitial is on screen at a time. A refused one keeps its loaded state and can
    // be shown later.
    if (!IsLoaded() || network._showing) {
      network.Note("show interstitial ignored", unit);
      return;
    }
    network.Note("show interstitial", unit);
    loaded = false;  // an ad is shown once
    // Shared ownership keeps the ad alive on screen even if the caller lets go of it. It needs the
    // ad to be owned by a shared_ptr, as CreateInterstitial arranges.
    network._showing = shared_from_this();
    OnAdOpening.Raise(this, {});
  }
  void Destroy() override {
    network.Note("destroy interstitial", unit);
    destroyed = true;
    loaded = false;
  }
  const std::string& AdUnitId() const override { return unit; }

  LocalAdNetwork& network;
  std::string unit;
  bool loaded = false, destroyed = false;
};

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Options{}) {}
LocalAdNetwork::LocalAdNetwork(Options options) : _options(std::move(options)) {}
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  Note("initialize", "");
  // The adapters are read on completion, so a SetAdapters call made before then still shows in the
  // status.
  Schedule(_options.initializationDelaySeconds, [this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(_options.adapters);
  });
}

void LocalAdNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
  Note("configure", "");
  _configuration = configuration;
  ++_configurationCount;
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& adUnitId,
                                                             AdSize size, AdPosition position) {
  Note("create banner", adUnitId);
  auto banner = std::make_shared<LocalBanner>(*this, adUnitId, size, position);
  // Drops entries of banners that no longer exist, so the list does not grow with each one
  // created.
  std::erase_if(_banners, [](const auto& w) { return w.expired(); });
  _banners.push_back(banner);
  return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  Note("create interstitial", adUnitId);
  return std::make_shared<LocalInterstitial>(*this, adUnitId);
}

void LocalAdNetwork::Schedule(double delay, std::function<void()> complete) {
  // A negative delay counts as zero: the work is due at once but still waits for the next look at
  // the queue.
  _pending.push_back({_now + std::max(0.0, delay), std::move(complete)});
}

void LocalAdNetwork::Advance(double seconds) {
  _now += std::max(0.0, seconds);
  // Completions may schedule more (a closed interstitial loads again): run what is due, in
  // order of due time, then look again.
  while (true) {
    // min_element returns the first of equal elements, so work due at the same time runs in the
    // order it was queued.
    auto due = std::min_element(_pending.begin(), _pending.end(),
                                [](const Pending& a, const Pending& b) { return a.due < b.due; });
    if (due == _pending.end() || due->due > _now) return;
    // Taken out of the queue before it runs, because a completion may add to `_pending`, which
    // would invalidate the iterator.
    auto complete = std::move(due->complete);
    _pending.erase(due);
    complete();
  }
}

// Moves the clock on to the latest due time: at 1.0 with work due at 1.2 and 1.5, it advances by
// 0.5. Work queued meanwhile for a later time stays pending.
void LocalAdNetwork::CompleteAll() {
  double latest = _now;
  for (const auto& p : _pending) latest = std::max(latest, p.due);
  Advance(latest - _now);
}

void LocalAdNetwork::SetFailLoads(std::optional<std::string> message) {
  _failMessage = std::move(message);
}

void LocalAdNetwork::CloseInterstitial() {
  if (!_showing) return;
  // The move empties `_showing` before the event, so a closed handler can show another
  // interstitial; `closing` keeps this one alive until the handlers return.
  auto closing = std::move(_showing);
  Note("close interstitial", closing->unit);
  closing->OnAdClosed.Raise(closing.get(), {});
}

void LocalAdNetwork::ClickBanner(BannerView& banner) {
  Note("click banner", banner.AdUnitId());
  banner.OnAdOpening.Raise(&banner, {});
  banner.OnAdClosed.Raise(&banner, {});
}

std::vector<std::shared_ptr<BannerView>> LocalAdNetwork::VisibleBanners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  // A weak entry that cannot be locked belongs to a banner already gone and is skipped.
  for (const auto& w : _banners)
    if (auto b = w.lock(); b && b->loaded && !b->hidden && !b->destroyed) out.push_back(b);
  return out;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::ShowingInterstitial() const {
  return _showing;
}

void LocalAdNetwork::Note(std::string what, std::string adUnitId) {
  _records.push_back({std::move(what), std::move(adUnitId)});
}

}  // namespace Platform::Ads
