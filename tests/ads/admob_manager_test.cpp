/*
 * Drives the ad manager inside a running application on the headless backend, then checks what it
 * asks of the local ad network, what it logs and which ads it holds. Opening the main menu creates
 * the manager, which sends its requests at once; they stay pending until a test calls CompleteAll.
 * Network settings such as forced failures, the load delay or a missing network therefore have to
 * be made before the menu opens. The manager's instance is shared by the whole process, so a test
 * that leaves it set would disturb the next one.
 */
#include "ads/admob_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

namespace Ads = Platform::Ads;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::IsNull;
using ::testing::NotNull;

// The two ids differ, so a record such as "load banner test/banner" also proves that each ad took
// its own setting.
const AdUnitSettings kUnits{"test/banner", "test/interstitial"};
constexpr int kMainMenu = 0;
constexpr int kBoard = 2;

Platform::ApplicationOptions InMemory() {
  Platform::ApplicationOptions options;
  options.inMemoryPreferences = true;
  return options;
}

// A main menu that carries the ad manager, and a board scene that carries none, played on the
// headless backend's local ad network.
class AdmobManagerTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so a leftover instance is
  // reported here and not as a puzzling mismatch further on.
  void SetUp() override {
    ASSERT_THAT(AdmobManager::Instance(), IsNull()) << "an earlier test left the instance set";
    // The builder runs whenever this scene loads, so returning to the main menu creates a second
    // manager. The test of the later copy depends on that.
    _app.Scenes().Register(kMainMenu, "MainMenuScene", [](Platform::Scene& scene) {
      scene.CreateObject("AdmobManager").Add<AdmobManager>(kUnits);
    });
    // Nothing here creates a manager, so one found in this scene must have been carried over from
    // the main menu.
    _app.Scenes().Register(kBoard, "BoardScene",
                           [](Platform::Scene& scene) { scene.CreateObject("Board"); });
  }

  // The reference outlives later scene loads because the manager's object is kept across scenes;
  // it ends when that object is destroyed.
  AdmobManager& OpenMainMenu() {
    _app.OpenScene(kMainMenu);
    EXPECT_THAT(AdmobManager::Instance(), NotNull());
    return *AdmobManager::Instance();
  }
  // Goes through the running application, where a requested load takes effect only as frames run,
  // unlike OpenMainMenu, after which the manager already exists.
  void LoadScene(int index) {
    _app.LoadScene(index);
    _app.RunFrames(2);  // the load, then the end of the frame that destroys a copy
  }

  Ads::LocalAdNetwork& Network() { return _backend.LocalAds(); }
  // Returned by value: a snapshot that later log lines do not change.
  std::vector<std::string> Log() { return _app.Log().Lines(); }
  std::string LastLog() {
    auto lines = Log();
    return lines.empty() ? "" : lines.back();
  }
  // The network's records as "what unit", so matchers print them readably.
  std::vector<std::string> Records() {
    std::vector<std::string> out;
    // "initialize" and "configure" carry no unit id and stay bare words, without a trailing space.
    for (const auto& r : Network().Records())
      out.push_back(r.adUnitId.empty() ? r.what : r.what + " " + r.adUnitId);
    return out;
  }
  // Searches root objects only and skips those already marked destroyed but still listed, so a
  // dying copy is not counted.
  std::vector<Platform::SceneObject*> ObjectsNamed(const std::string& name) {
    std::vector<Platform::SceneObject*> out;
    for (const auto& root : _app.CurrentScene().Roots())
      if (root->Name() == name && !root->IsDestroyed()) out.push_back(root.get());
    return out;
  }

  // Must stay declared before _app, which is constructed from it; members are destroyed in reverse
  // order, so the backend also outlives the application.
  Platform::Headless::HeadlessBackend _backend;
  Platform::Application _app{_backend, InMemory()};
};

// CompleteAll is not called here, so this sees the state right after the requests: both ads are
// held, but the interstitial is not loaded yet.
TEST_F(AdmobManagerTest, CreationInitialisesAndRequestsBothAdsFromTheSettings) {
  AdmobManager& manager = OpenMainMenu();

  // ElementsAre fixes order and count. Each load has its own "configure" directly before it, so
  // the configuration is in force when the request goes out.
  EXPECT_THAT(Records(),
              ElementsAre("initialize", "create banner test/banner", "configure",
                          "load banner test/banner", "create interstitial test/interstitial",
                          "configure", "load interstitial test/interstitial"));
  ASSERT_THAT(manager.BannerView(), NotNull());
  EXPECT_TRUE(manager.BannerView()->Size().smart);
  EXPECT_EQ(manager.BannerView()->Position(), Ads::AdPosition::Bottom);
  ASSERT_THAT(manager.Interstitial(), NotNull());
  EXPECT_FALSE(manager.Interstitial()->IsLoaded());
  EXPECT_TRUE(manager.Object().KeptAcrossScenes());
  EXPECT_THAT(Log(), IsEmpty()) << "nothing is logged before the SDK raises an event";
}

TEST_F(AdmobManagerTest, WithoutAnAdNetworkNothingIsRequestedOrShown) {
  // Has to come before the menu opens, because the manager looks for a network as it is created
  // and logs the result at once.
  _backend.SetHasAdNetwork(false);
  AdmobManager& manager = OpenMainMenu();
  EXPECT_THAT(Log(), ElementsAre("No ad network on this device: no advertisements are shown."));
  EXPECT_TRUE(manager.Object().KeptAcrossScenes());

  // What the scenes and the end of a game ask of it.
  manager.ShowOrLoadBannerAndLoadInterstitial();
  manager.LoadBanner();
  manager.LoadInterstitial();
  manager.ShowInterstitial();
  LoadScene(kBoard);
  LoadScene(kMainMenu);
  // Would finish any request that had slipped through to the local network, so the checks below
  // also rule out late effects.
  Network().CompleteAll();
  EXPECT_THAT(manager.BannerView(), IsNull());
  EXPECT_THAT(manager.Interstitial(), IsNull());
  EXPECT_THAT(Records(), IsEmpty()) << "the local network was reached";
  EXPECT_THAT(Network().VisibleBanners(), IsEmpty());
  EXPECT_THAT(Network().ShowingInterstitial(), IsNull());
  // Even without ads the first manager keeps its place, although the second main menu load created
  // another.
  EXPECT_EQ(AdmobManager::Instance(), &manager);
}

TEST_F(AdmobManagerTest, LoadedAdsAreLoggedAndTheBannerShowsWithoutBeingAskedTo) {
  AdmobManager& manager = OpenMainMenu();
  Network().CompleteAll();

  EXPECT_THAT(Log(), ElementsAre("Adapter: LocalAdNetwork is initialized.",
                                 "HandleAdLoaded event received.",
                                 "HandleInterstitialLoaded event received."));
  EXPECT_THAT(Network().VisibleBanners(), ElementsAre(manager.BannerView()));
  EXPECT_TRUE(manager.Interstitial()->IsLoaded());
}

// The delay decides which finishes first: at 1.0 s the loads end after the 0.2 s initialisation,
// at 0.05 s before it. The expected log is the complete one, in order.
struct InitOrderCase {
  const char* name;
  double loadDelaySeconds;  // the initialisation takes the network's 0.2 s
  std::vector<std::string> log;
  friend void PrintTo(const InitOrderCase& c, std::ostream* os) { *os << c.name; }
};

class AdmobManagerInitOrderTest : public AdmobManagerTest,
                                  public ::testing::WithParamInterface<InitOrderCase> {};

// If the manager waited for initialisation before requesting ads, the adapter lines would come
// first in both cases and "LoadsFirst" would fail.
TEST_P(AdmobManagerInitOrderTest, InitialisationIsNotAwaitedAndLogsEachAdapterInMapOrder) {
  Network().SetLoadDelay(GetParam().loadDelaySeconds);
  // Gamma's state is made by a cast, and neither expected log has a line for it: such an adapter
  // is passed over silently.
  Network().SetAdapters({{"Alpha", {Ads::AdapterState::NotReady, "", 0}},
                         {"Beta", {Ads::AdapterState::Ready, "", 0}},
                         {"Gamma", {static_cast<Ads::AdapterState>(2), "", 0}}});
  OpenMainMenu();
  Network().CompleteAll();
  EXPECT_EQ(Log(), GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdmobManagerInitOrderTest,
    ::testing::Values(
        InitOrderCase{
            "InitialisationFirst",
            1.0,
            {"Adapter: Alpha not ready.", "Adapter: Beta is initialized.",
             "HandleAdLoaded event received.", "HandleInterstitialLoaded event received."}},
        InitOrderCase{"LoadsFirst",
                      0.05,
                      {"HandleAdLoaded event received.", "HandleInterstitialLoaded event received.",
                       "Adapter: Alpha not ready.", "Adapter: Beta is initialized."}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AdmobManagerTest, EveryRequestFirstSetsTheChildDirectedTagToFalse) {
  AdmobManager& manager = OpenMainMenu();
  Network().CompleteAll();
  const std::vector<std::function<void()>> requests = {
      [&] { manager.LoadBanner(); },
      [&] { manager.LoadInterstitial(); },
      [&] {  // a closed interstitial loads again
        // The request before this one replaced the interstitial with one that is still loading; it
        // has to finish, or there would be nothing to show and close.
        Network().CompleteAll();
        manager.ShowInterstitial();
        Network().CloseInterstitial();
      },
  };
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    // Something else sets the global configuration between two requests.
    Network().SetRequestConfiguration({Ads::TagForChildDirectedTreatment::True});
    // Counted after the test's own configuration call, so that call cannot pass for the manager's.
    const size_t before = Network().Records().size();
    requests[i]();
    const auto& records = Network().Records();
    // At least two new records mean that the last two belong to this request. The closing case may
    // add others before them, so only the end is examined.
    ASSERT_GE(records.size(), before + 2);
    EXPECT_EQ(records[records.size() - 2].what, "configure");
    EXPECT_THAT(records.back().what, ::testing::StartsWith("load "));
    EXPECT_EQ(Network().LastConfiguration().tagForChildDirectedTreatment,
              Ads::TagForChildDirectedTreatment::False);
  }
}

TEST_F(AdmobManagerTest, FailedLoadsDropBothAdsAndLogTheMessage) {
  Network().SetFailLoads("No fill");
  AdmobManager& manager = OpenMainMenu();
  Network().CompleteAll();

  EXPECT_THAT(manager.BannerView(), IsNull());
  EXPECT_THAT(manager.Interstitial(), IsNull());
  EXPECT_THAT(Log(),
              ElementsAre("Adapter: LocalAdNetwork is initialized.",
                          "HandleFailedToReceiveAd event received with message: No fill",
                          "HandleInterstitialFailedToLoad event received with message: No fill"));

  // Nothing is retried at once; the next scene start that finds no banner requests one.
  const size_t records = Network().Records().size();
  // A retry sent by the failure handlers would be carried out here and raise the count.
  Network().CompleteAll();
  EXPECT_EQ(Network().Records().size(), records);
  // Lets the next request succeed, which shows that a manager left without a banner can still
  // recover.
  Network().SetFailLoads(std::nullopt);
  manager.LoadBanner();
  Network().CompleteAll();
  EXPECT_THAT(Network().VisibleBanners(), ElementsAre(manager.BannerView()));
}

// "NoneHeld" needs both flags: a failing load that has not completed is still held, and only its
// completion makes the manager drop it.
struct ShowCase {
  const char* name;
  bool failLoads;
  bool completeLoads;
  bool shown;
  friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }
};

class AdmobManagerShowTest : public AdmobManagerTest,
                             public ::testing::WithParamInterface<ShowCase> {};

TEST_P(AdmobManagerShowTest, ShowsOnlyALoadedInterstitial) {
  const ShowCase& c = GetParam();
  if (c.failLoads) Network().SetFailLoads("No fill");
  AdmobManager& manager = OpenMainMenu();
  if (c.completeLoads) Network().CompleteAll();
  // Taken before the call, so the check below proves that the very ad held beforehand is the one
  // on screen.
  const auto held = manager.Interstitial();

  manager.ShowInterstitial();

  if (c.shown) {
    EXPECT_EQ(Network().ShowingInterstitial(), held);
    EXPECT_EQ(LastLog(), "HandleInterstitialOpened event received");
  } else {
    // Holding no ad and holding one that is still loading end alike: nothing is shown and the same
    // message is logged.
    EXPECT_THAT(Network().ShowingInterstitial(), IsNull());
    EXPECT_EQ(LastLog(), "Interstitial is not ready yet.");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AdmobManagerShowTest,
                         ::testing::Values(ShowCase{"NoneHeld", true, true, false},
                                           ShowCase{"StillLoading", false, false, false},
                                           ShowCase{"Loaded", false, true, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(AdmobManagerTest, ClosingTheShownInterstitialLoadsTheSameOneAgain) {
  AdmobManager& manager = OpenMainMenu();
  Network().CompleteAll();
  manager.ShowInterstitial();
  const auto shown = manager.Interstitial();

  // Closing raises the closed event, whose handler logs and then requests a load on the same
  // object. The reload logs nothing until it completes, so the closed line is still the last.
  Network().CloseInterstitial();
  EXPECT_EQ(LastLog(), "HandleInterstitialClosed event received");
  EXPECT_EQ(manager.Interstitial(), shown);
  EXPECT_EQ(Records().back(), "load interstitial test/interstitial");
  Network().CompleteAll();
  EXPECT_TRUE(shown->IsLoaded());
  EXPECT_EQ(LastLog(), "HandleInterstitialLoaded event received.");

  // The next scene start still replaces it with a fresh request.
  manager.LoadInterstitial();
  EXPECT_NE(manager.Interstitial(), shown);
}

// One click makes the local network raise both events, opening first. Neither makes the manager
// give up its banner.
TEST_F(AdmobManagerTest, BannerOpeningAndClosingAreLogged) {
  AdmobManager& manager = OpenMainMenu();
  Network().CompleteAll();
  Network().ClickBanner(*manager.BannerView());
  const auto log = Log();
  // Guards the step back of two from the end; the lines before those come from initialisation and
  // loading.
  ASSERT_GE(log.size(), 2u);
  EXPECT_THAT(std::vector(log.end() - 2, log.end()),
              ElementsAre("HandleAdOpened event received", "HandleAdClosed event received"));
  EXPECT_THAT(manager.BannerView(), NotNull());
}

TEST_F(AdmobManagerTest, ALateFailureOfAReplacedAdKeepsTheFreshOne) {
  // A real SDK keeps an ad alive while it loads; the test does the same with the first two.
  Network().SetFailLoads("Timeout");
  AdmobManager& manager = OpenMainMenu();
  const auto staleBanner = manager.BannerView();
  const auto staleInterstitial = manager.Interstitial();
  // A request's outcome is settled when it is made: the first two still fail with "Timeout", while
  // the two sent from here on succeed.
  Network().SetFailLoads(std::nullopt);
  manager.LoadBanner();
  manager.LoadInterstitial();
  const auto freshBanner = manager.BannerView();
  const auto freshInterstitial = manager.Interstitial();

  Network().CompleteAll();  // the stale ones fail first

  // A failure may drop an ad only if it is the one still held. A handler that cleared whatever the
  // manager holds would lose the fresh ads here.
  EXPECT_EQ(manager.BannerView(), freshBanner);
  EXPECT_EQ(manager.Interstitial(), freshInterstitial);
  EXPECT_TRUE(freshInterstitial->IsLoaded());
  EXPECT_THAT(Log(), ::testing::Contains(
                         "HandleInterstitialFailedToLoad event received with message: Timeout"));
  EXPECT_THAT(Log(),
              ::testing::Contains("HandleFailedToReceiveAd event received with message: Timeout"));
}

TEST_F(AdmobManagerTest, TheFirstManagerSurvivesSceneChangesAndALaterCopyDestroysItself) {
  AdmobManager& first = OpenMainMenu();
  Network().CompleteAll();
  const auto banner = first.BannerView();
  const auto interstitial = first.Interstitial();

  LoadScene(kBoard);
  EXPECT_EQ(AdmobManager::Instance(), &first);
  EXPECT_THAT(ObjectsNamed("AdmobManager"), ElementsAre(&first.Object()));

  // The copy built by the next load must step aside before it touches the network, so this count
  // may not change.
  const size_t records = Network().Records().size();
  LoadScene(kMainMenu);
  EXPECT_EQ(AdmobManager::Instance(), &first);
  EXPECT_THAT(ObjectsNamed("AdmobManager"), ElementsAre(&first.Object()));
  EXPECT_EQ(Network().Records().size(), records) << "the copy requested something";
  EXPECT_EQ(first.BannerView(), banner);
  EXPECT_EQ(first.Interstitial(), interstitial);
}

TEST_F(AdmobManagerTest, ADestroyedManagerGivesUpTheInstanceAndHearsNothingMore) {
  AdmobManager& manager = OpenMainMenu();
  // Held past the manager, as the SDK holds ads that are still loading.
  const auto banner = manager.BannerView();
  const auto interstitial = manager.Interstitial();
  // The destruction takes effect as a frame runs, hence the RunFrame before the instance is
  // checked.
  manager.Object().Destroy();
  _app.RunFrame();
  EXPECT_THAT(AdmobManager::Instance(), IsNull());

  // Drops earlier lines, so whatever is found afterwards was logged by a handler that outlived its
  // manager.
  _app.Log().Clear();
  Network().CompleteAll();  // initialisation and both loads complete after the manager ended
  EXPECT_THAT(Log(), IsEmpty());

  OpenMainMenu();  // a new one takes the place
}

}  // namespace
}  // namespace Corvanta::Tessellon
