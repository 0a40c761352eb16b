// The match-maker scene driven through the headless backend: the button swap, the panels,
// the way out, and the two online events, raised on a thread of their own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <thread>
#include <vector>

#include "common/game_event.h"
#include "common/game_mode.h"
#include "online_scene_fixture.h"
#include "online_scenes/match_maker_scene_controller.h"
#include "platform/animator.h"
#include "platform/event_bus.h"
#include "platform/interface_text.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

using testing::HasSubstr;

// Drives the match-maker scene by object path and checks which of its buttons and panels are
// active, what is stored in the settings and which scene is loaded. Online events are raised on a
// second thread that is joined before the test goes on; their listeners only queue work, so
// nothing changes until the test runs a frame. Searches, panel fades and scene changes depend on
// scene time, which the tests advance in steps placed just before and just after each limit.
constexpr const char* kSearch = "/Canvas/SearchGameButton";
constexpr const char* kCancel = "/Canvas/CancelSearchButton";
constexpr const char* kSettings = "/Canvas/SettingsPanel";
constexpr const char* kLoading = "/Canvas/LoadingPanel";

class MatchMakerSceneTest : public OnlineSceneFixture {
 protected:
  void SetUp() override {
    OnlineSceneFixture::SetUp();
    Start(Scenes::MatchMakerScene);
  }

  MatchMakerSceneController& Controller() {
    return Get<MatchMakerSceneController>("/MatchMakerSceneController");
  }
  // A panel that is fading out is active but not shown, so tests use this for the moment of
  // closing and Active for the end of the fade.
  bool Shown(const std::string& path) {
    return Active(path) && Get<Platform::Animator>(path).GetBool(PanelController::kIsShown);
  }
  // Raises `event` the way the online layer may: on another thread.
  static void RaiseFromAnotherThread(const char* event) {
    // Broadcasting without requiring a listener lets the same helper be used after the scene has
    // removed its own. The join means the listeners have returned before the caller checks
    // anything.
    std::thread online([event] {
      Platform::EventBus::Instance().Broadcast(event, Platform::BroadcastMode::DontRequireListener);
    });
    online.join();
  }
  // Reads the three values in a fixed order, so two snapshots can be compared as a whole.
  std::vector<std::string> ValueTexts() {
    std::vector<std::string> texts;
    for (const char* row : {"ConnectedUsers", "UserName", "UserRating"})
      texts.push_back(
          Get<Platform::InterfaceText>(std::string("/Canvas/PlayerPanel/") + row + "/Value")
              .Text());
    return texts;
  }
};

TEST_F(MatchMakerSceneTest, OpensWithTheSearchButtonAndThePanelsClosed) {
  RunSeconds(2);
  EXPECT_TRUE(Active(kSearch));
  EXPECT_FALSE(Active(kCancel));
  EXPECT_FALSE(Active(kSettings));
  EXPECT_FALSE(Active(kLoading));
  EXPECT_THAT(App().Log().Lines(Platform::LogLevel::Error), testing::IsEmpty());
}

TEST_F(MatchMakerSceneTest, AReferenceTheSceneDataForgotIsNamedAtStart) {
  // A second controller is added beside the scene's own, with the cancel button left out of its
  // references. One text stands in for all three values, since the test is about which reference
  // is absent. Bind comes before the frame in which the controller starts and checks them.
  Platform::SceneObject& object = App().CurrentScene().CreateObject("Unbound");
  auto& unbound = object.Add<MatchMakerSceneController>();
  MatchMakerSceneController::References refs;
  refs.connectedUserValue = &Get<Platform::InterfaceText>("/Canvas/PlayerPanel/UserName/Value");
  refs.userNameValue = refs.connectedUserValue;
  refs.userRatingValue = refs.connectedUserValue;
  refs.searchGameButton = &At(kSearch);
  unbound.Bind(refs);
  RunFrames(1);
  EXPECT_THAT(App().Log().Lines(Platform::LogLevel::Error),
              testing::ElementsAre(HasSubstr("the match-maker scene has no cancel button")));
  object.Destroy();
}

// A sequence of handler calls and the button that must be showing after the last of them.
struct SwapCase {
  const char* name;
  std::vector<bool> searches;  // true: the search handler, false: the cancel handler
  bool searchShown;
};
void PrintTo(const SwapCase& c, std::ostream* out) {
  *out << c.name;
}

class ButtonSwapTest : public MatchMakerSceneTest, public testing::WithParamInterface<SwapCase> {};

TEST_P(ButtonSwapTest, ExactlyOneOfTheTwoButtonsIsShown) {
  // Calls the handlers directly, which allows orders the pointer cannot produce, such as two
  // searches in a row while the search button is hidden.
  for (bool search : GetParam().searches)
    search ? Controller().SearchGameButtonClick() : Controller().CancelSearchButtonClick();
  EXPECT_EQ(Active(kSearch), GetParam().searchShown);
  EXPECT_EQ(Active(kCancel), !GetParam().searchShown);
}

// The last call decides: cancel then search ends on the cancel button. The handlers set a state
// and do not toggle it, so searching twice still shows the cancel button and cancelling first
// leaves the search button in place.
INSTANTIATE_TEST_SUITE_P(Sequences, ButtonSwapTest,
                         testing::Values(SwapCase{"Search", {true}, false},
                                         SwapCase{"SearchThenCancel", {true, false}, true},
                                         SwapCase{"SearchTwice", {true, true}, false},
                                         SwapCase{"CancelFirst", {false}, true},
                                         SwapCase{"CancelThenSearch", {false, true}, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(MatchMakerSceneTest, TheButtonsSwapUnderThePointer) {
  Tap(kSearch);
  EXPECT_TRUE(Active(kCancel));
  Tap(kCancel);
  EXPECT_TRUE(Active(kSearch));
  EXPECT_FALSE(Active(kCancel));
}

TEST_F(MatchMakerSceneTest, SettingsPanelOpensAndCloses) {
  Tap("/Canvas/HeaderPanel/Buttons/SettingsButton");
  EXPECT_TRUE(Shown(kSettings));
  Tap("/Canvas/SettingsPanel/Table/Footer/btn_cancel");
  EXPECT_FALSE(Shown(kSettings));
  RunSeconds(0.5);
  EXPECT_FALSE(Active(kSettings));
}

TEST_F(MatchMakerSceneTest, OnlineUsersChangesNothingVisible) {
  const std::vector<std::string> before = ValueTexts();
  RaiseFromAnotherThread(GameEvent::ONLINE_USERS);
  // Lets the main thread drain what the event queued; the empty queue checked at the end shows
  // that the work was taken and not merely waiting.
  RunFrames(2);
  EXPECT_EQ(ValueTexts(), before);
  EXPECT_TRUE(Active(kSearch));
  EXPECT_FALSE(Active(kLoading));
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MatchMakerScene));
  EXPECT_TRUE(Controller().ExecuteOnMainThread().Empty());
}

TEST_F(MatchMakerSceneTest, MatchCreatedStoresTheOnlineModeThenLoadsTheBoardScene) {
  SettingsManager& settings = *SettingsManager::Instance();
  // Starts from another mode so that the change to online can be seen, and the settings panel is
  // opened so that its closing can be seen too.
  settings.SetSelectedGameMode(GameMode::SinglePlayer);
  Controller().ShowSettingsPanel(true);

  RaiseFromAnotherThread(GameEvent::MATCH_CREATED);
  EXPECT_EQ(settings.SelectedGameMode(), GameMode::SinglePlayer)
      << "the listener only queues; the main thread does the work";

  RunFrames(1);
  EXPECT_EQ(settings.SelectedGameMode(), GameMode::Online);
  // The file is read without a flush from the test, so the mode must already have been written in
  // the frame that handled the event. Online is stored as 2.
  EXPECT_THAT(PreferencesFile(), HasSubstr("\"SelectedGameMode\": 2")) << "flushed at once";
  EXPECT_FALSE(Shown(kSettings));
  EXPECT_TRUE(Shown(kLoading));
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MatchMakerScene));

  // The loading panel is shown first and the board scene follows within 0.4 seconds, by which time
  // the mode is already stored.
  RunSeconds(0.4);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::BoardScene));
  EXPECT_EQ(settings.SelectedGameMode(), GameMode::Online);
}

TEST_F(MatchMakerSceneTest, LeavingForTheMainMenuRemovesTheListeners) {
  Platform::EventBus& bus = Platform::EventBus::Instance();
  // Exactly one listener for each event is the starting point; without it, the missing entries
  // after the exit would prove nothing.
  ASSERT_EQ(bus.ListenerCount(GameEvent::ONLINE_USERS), 1u);
  ASSERT_EQ(bus.ListenerCount(GameEvent::MATCH_CREATED), 1u);

  Tap("/Canvas/HeaderPanel/Buttons/ExitButton");
  EXPECT_TRUE(Shown(kLoading));
  // The scene has not changed 0.25 seconds after the tap and has by 0.35.
  RunSeconds(0.25);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MatchMakerScene));
  RunSeconds(0.1);
  ASSERT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));

  EXPECT_FALSE(bus.HasEntry(GameEvent::ONLINE_USERS));
  EXPECT_FALSE(bus.HasEntry(GameEvent::MATCH_CREATED));
  // Raised again from the main menu: a listener left behind would queue the online mode and a jump
  // to the board scene.
  RaiseFromAnotherThread(GameEvent::MATCH_CREATED);
  RunFrames(2);
  EXPECT_EQ(SceneIndex(), static_cast<int>(Scenes::MainMenuScene));
  EXPECT_NE(SettingsManager::Instance()->SelectedGameMode(), GameMode::Online);
}

// Nothing answers a search here: it ends with a message and the search button back.
TEST_F(MatchMakerSceneTest, ASearchWithoutAnAnswerEndsWithAMessage) {
  const std::string message = "/Canvas/SearchMessage";
  Tap(kSearch);
  // Stops half a second before the limit, with the search still running and no message; the next
  // step ends half a second after it.
  RunSeconds(MatchMakerSceneController::kNoAnswerSeconds - 0.5);
  EXPECT_TRUE(Active(kCancel));
  EXPECT_EQ(Get<Platform::InterfaceText>(message).Text(), "");
  RunSeconds(1);
  EXPECT_TRUE(Active(kSearch));
  EXPECT_FALSE(Active(kCancel));
  EXPECT_EQ(Get<Platform::InterfaceText>(message).Text(),
            MatchMakerSceneController::kNoAnswerMessage);
}

// A search cancelled and started again waits its own full time: the first one's end is gone.
TEST_F(MatchMakerSceneTest, ASearchStartedAgainWaitsItsOwnTime) {
  Tap(kSearch);
  RunSeconds(2);
  Tap(kCancel);
  RunSeconds(2);
  Tap(kSearch);
  // With T as the limit, the first search would end at T. It is cancelled at 2 seconds and the
  // second starts at 4, so that one ends at T + 4. This step stops at T + 2, between the two ends,
  // and the last one reaches T + 5.
  RunSeconds(MatchMakerSceneController::kNoAnswerSeconds - 2);
  EXPECT_TRUE(Active(kCancel)) << "the first search's time-out ended the second";
  RunSeconds(3);
  EXPECT_TRUE(Active(kSearch));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
