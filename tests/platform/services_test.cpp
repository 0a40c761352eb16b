/*
 * Exercises the smaller platform services: worker threads, random numbers, pointer and key input,
 * audio sources, the local ad network and language parsing. Tests of input, audio and ads queue an
 * action on the headless backend, run frames, and then look at the service or at what the backend
 * recorded. Worker threads run in real time, so their tests poll with a limit. The random and
 * language tests call their service directly and need no application.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "platform/audio.h"
#include "platform/random.h"
#include "platform/system_language.h"
#include "platform/worker_thread.h"
#include "test_app.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::TestApp;

// Polls until `done` holds; no timing is asserted, the bound only keeps a fault from hanging.
template <class F>
bool Eventually(F done) {
  // At least 1 ms for each of 5000 tries allows about five seconds or more before giving up.
  for (int i = 0; i < 5000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(WorkerThreadTest, RunsUntilItsFunctionEndsAndNeedsNoJoin) {
  std::atomic<bool> release{false};
  // The function holds a reference to the local flag, so it must have ended before the test
  // returns. Setting the flag and polling below see to that without a join.
  WorkerThread thread = WorkerThread::Start([&] {
    while (!release) std::this_thread::yield();
  });
  // Cannot race with the thread's end, because the function loops until the flag is set.
  EXPECT_TRUE(thread.IsRunning());
  release = true;
  EXPECT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  EXPECT_EQ(thread.FailureText(), "");
  EXPECT_FALSE(WorkerThread().IsRunning());
  EXPECT_THROW(WorkerThread::Start(nullptr), std::invalid_argument);
}

TEST(WorkerThreadTest, AnExceptionEndsTheThreadAndIsKept) {
  WorkerThread thread = WorkerThread::Start([] { throw std::runtime_error("search failed"); });
  EXPECT_TRUE(Eventually([&] { return !thread.IsRunning(); }));
  // The text outlives the thread, so an owner can ask for the reason after it has seen the thread
  // stop.
  EXPECT_EQ(thread.FailureText(), "search failed");
}

TEST(RandomTest, RangeIsHalfOpenAndSeedable) {
  // Two generators with one seed must agree draw by draw; 400 draws are plenty for both possible
  // values to turn up.
  Random a(42), b(42);
  std::set<int32_t> seen;
  for (int i = 0; i < 400; ++i) {
    int32_t v = a.Range(1, 3);
    EXPECT_EQ(v, b.Range(1, 3));
    seen.insert(v);
  }
  EXPECT_THAT(seen, ElementsAre(1, 2));
  // A range of width one has a single answer. Empty and reversed ranges are refused below, as they
  // hold no value to return.
  EXPECT_EQ(a.Range(-5, -4), -5);
  EXPECT_THROW(a.Range(3, 3), std::invalid_argument);
  EXPECT_THROW(a.Range(3, 1), std::invalid_argument);
}

TEST(InputTest, WentDownAndUpLastOneFrameAndMultiTouchOffFollowsTheFirstPointer) {
  TestApp t;
  Input& input = t.app.GetInput();
  t.backend.Press({10, 20});
  t.app.RunFrame();
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_EQ(input.PointerPosition(), (Vector2{10, 20}));
  t.backend.MovePointer({30, 40});
  // A second frame without a new press: the pointer is still down, but the moment of going down
  // has passed.
  t.app.RunFrame();
  EXPECT_FALSE(input.PointerWentDown());
  EXPECT_TRUE(input.PointerIsDown());
  EXPECT_EQ(input.PointerPosition(), (Vector2{30, 40}));
  t.backend.Release({30, 40});
  t.backend.PressBack();
  t.app.RunFrame();
  EXPECT_TRUE(input.PointerWentUp());
  EXPECT_TRUE(input.BackKeyWentDown());
  EXPECT_FALSE(input.MenuKeyWentDown());

  input.SetMultiTouchEnabled(false);
  t.backend.Press({1, 1}, 3);  // the first finger down is followed ...
  t.backend.Press({9, 9}, 4);  // ... a second one is not
  // The ignored finger's release must not pass for the followed one's, so the frame below reports
  // no pointer up.
  t.backend.Release({9, 9}, 4);
  t.app.RunFrame();
  EXPECT_TRUE(input.PointerWentDown());
  EXPECT_FALSE(input.PointerWentUp());
  EXPECT_EQ(input.PointerPosition(), (Vector2{1, 1}));
  t.backend.Release({2, 2}, 3);
  t.app.RunFrame();
  EXPECT_TRUE(input.PointerWentUp());
}

TEST(AudioSourceTest, PlayStopLoopAndOneShotsThatMix) {
  TestApp t;
  t.backend.SetFrameStep(0.1);
  // Three samples at 10 a second last 0.3 s, and the music's five last 0.5 s.
  auto clip = std::make_shared<AudioClip>(AudioClip{"click", 10, 1, std::vector<float>(3)});
  auto music = std::make_shared<AudioClip>(AudioClip{"music", 10, 1, std::vector<float>(5)});
  auto& object = t.scene().CreateObject("Sound");
  auto& effects = object.Add<AudioSource>();
  // Switched off on both sources, so that the frame below starts nothing by itself.
  effects.SetPlayOnCreate(false);
  auto& background = object.Add<AudioSource>();
  background.SetPlayOnCreate(false);
  background.SetClip(music);
  background.SetLoop(true);
  background.SetVolume(0.5f);
  t.app.RunFrame();
  EXPECT_FALSE(background.IsPlaying());

  background.Play();
  effects.PlayOneShot(clip);
  effects.PlayOneShot(clip);  // the second does not cut the first
  EXPECT_EQ(t.backend.RecordedAudio().ActiveVoices().size(), 3u);
  // Ten frames of 0.1 s make one second, longer than either clip, so only looping can keep the
  // music going.
  t.app.RunFrames(10);  // the clicks (0.3 s) are over; the loop goes on
  EXPECT_TRUE(background.IsPlaying());
  EXPECT_EQ(t.backend.RecordedAudio().ActiveVoices().size(), 1u);
  background.Stop();
  EXPECT_FALSE(background.IsPlaying());

  // Finished and stopped sounds remain in this list, in the order they were started, unlike the
  // active voices.
  const auto& played = t.backend.RecordedAudio().PlayedSounds();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_TRUE(played[0].request.loop);
  EXPECT_FLOAT_EQ(played[0].request.volume, 0.5f);
  EXPECT_TRUE(played[1].request.oneShot);
  EXPECT_THAT(t.backend.RecordedAudio().PlayedClipNames(), ElementsAre("music", "click", "click"));
}

TEST(AudioSourceTest, PlayOnCreatePlaysWhenTheSourceStartsAndDestroyStopsIt) {
  TestApp t;
  auto clip = std::make_shared<AudioClip>(AudioClip{"tune", 10, 1, std::vector<float>(100)});
  auto& object = t.scene().CreateObject("Sound");
  auto& source = object.Add<AudioSource>();
  source.SetClip(clip);
  // Playing on create is on by default, yet adding the source and giving it a clip is silent until
  // the first frame starts it. That leaves time to set the clip after Add.
  EXPECT_FALSE(source.IsPlaying());
  t.app.RunFrame();
  EXPECT_TRUE(source.IsPlaying());
  object.Destroy();
  // The source is destroyed at the end of this frame. The clip lasts 10 s, so the silence comes
  // from the destroy and not from its running out.
  t.app.RunFrame();
  EXPECT_THAT(t.backend.RecordedAudio().ActiveVoices(), IsEmpty());
}

TEST(LocalAdNetworkTest, RaisesEveryEventTheSdkWouldAndCanBeToldToFail) {
  TestApp t;
  auto& ads = t.backend.LocalAds();
  ads.SetLoadDelay(0.05);
  std::vector<std::string> events;
  Ads::InitializationStatus adapters;
  // The status arrives through the callback and is looked at only after frames have run.
  ads.Initialize([&](const Ads::InitializationStatus& s) { adapters = s; });
  auto interstitial = ads.CreateInterstitial("unit-i");
  interstitial->OnAdLoaded.Subscribe([&](auto*, auto&) { events.push_back("loaded"); });
  interstitial->OnAdFailedToLoad.Subscribe([&](auto*, const Ads::AdFailedToLoadEventArgs& e) {
    events.push_back("failed: " + e.loadAdError.GetMessage());
  });
  interstitial->OnAdOpening.Subscribe([&](auto*, auto&) { events.push_back("opening"); });
  interstitial->OnAdClosed.Subscribe([&](auto*, auto&) { events.push_back("closed"); });
  interstitial->LoadAd({});
  // Loading is never immediate here: with the delay set above, the ad becomes ready only as frames
  // pass.
  EXPECT_FALSE(interstitial->IsLoaded());
  t.app.RunFrames(20);
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_EQ(adapters.size(), 1u);
  interstitial->Show();
  EXPECT_EQ(ads.ShowingInterstitial(), interstitial);
  ads.CloseInterstitial();
  ads.SetFailLoads("No fill");
  interstitial->LoadAd({});
  // Finishes outstanding loads without running frames, so the failure is reported before the next
  // line.
  ads.CompleteAll();
  EXPECT_THAT(events, ElementsAre("loaded", "opening", "closed", "failed: No fill"));
  // The first ad was used up by being shown, and the failed load brought no new one.
  EXPECT_FALSE(interstitial->IsLoaded());

  auto banner = ads.CreateBannerView("unit-b", Ads::AdSize::SmartBanner(), Ads::AdPosition::Bottom);
  // Clears the failure text set above, which would otherwise fail the banner's load too.
  ads.SetFailLoads(std::nullopt);
  banner->LoadAd({});
  EXPECT_THAT(ads.VisibleBanners(), IsEmpty());
  ads.CompleteAll();
  EXPECT_THAT(ads.VisibleBanners(), ElementsAre(banner));  // shown once loaded
}

struct LanguageCase {
  const char* text;
  SystemLanguage expected;
};
class SystemLanguageTest : public ::testing::TestWithParam<LanguageCase> {};
TEST_P(SystemLanguageTest, ParsesLocalesNamesAndNumbers) {
  EXPECT_EQ(ParseSystemLanguage(GetParam().text), GetParam().expected);
}
// A locale counts by its language part, so region and encoding are ignored. Full names and numeric
// values are accepted as well, and text that names no language gives Unknown instead of an error.
INSTANTIATE_TEST_SUITE_P(Texts, SystemLanguageTest,
                         ::testing::Values(LanguageCase{"fr_CA.UTF-8", SystemLanguages::French},
                                           LanguageCase{"es", SystemLanguages::Spanish},
                                           LanguageCase{"Spanish", SystemLanguages::Spanish},
                                           LanguageCase{"en-GB", SystemLanguages::English},
                                           LanguageCase{"34", SystemLanguages::Spanish},
                                           LanguageCase{"C", SystemLanguages::Unknown},
                                           LanguageCase{"", SystemLanguages::Unknown}));

}  // namespace
}  // namespace Platform
