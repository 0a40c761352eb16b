// The online match events: raised on another thread, handed to the main thread through the
// controller's queue, and run at the start of the next frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "board_scene_fixture.h"
#include "common/game_event.h"
#include "platform/event_bus.h"
#include "ui/exit_panel_controller.h"

namespace Corvanta::Tessellon::Testing {
namespace {

constexpr const char* kDequeue = "_executeOnMainThread.Dequeue";

// Raises `event` the way the online layer may: on a thread of its own.
void RaiseOnAnotherThread(const char* event) {
  std::thread raiser([event] {
    Platform::EventBus::Instance().Broadcast(event, Platform::BroadcastMode::DontRequireListener);
  });
  raiser.join();
}

class OnlineEventsTest : public BoardSceneFixture {
 protected:
  void SetUp() override {
    BoardSceneFixture::SetUp();
    StartGame({.mode = GameMode::Online});
  }
};

TEST_F(OnlineEventsTest, MatchUpdatedLogsAndQueuesAnActionThatChangesNothing) {
  RaiseOnAnotherThread(GameEvent::MATCH_UPDATED);
  EXPECT_EQ(LogCount("OnMatchUpdated"), 1);
  EXPECT_EQ(LogCount(kDequeue), 0);
  EXPECT_EQ(Controller().ExecuteOnMainThread().Count(), 1u);

  RunFrames(1);
  EXPECT_EQ(LogCount(kDequeue), 1);
  EXPECT_TRUE(Controller().ExecuteOnMainThread().Empty());
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Controller().CurrentPlayer(), 1);
  EXPECT_FALSE(Controller().IsGameOver());
}

TEST_F(OnlineEventsTest, EachGameOverEndsTheGameInTheNextFrameEvenBehindAPanel) {
  App().CurrentScene().Get("/CanvasFront/ExitPanel").Get<ExitPanelController>().ShowPanel();
  RaiseOnAnotherThread(GameEvent::GAME_OVER);
  EXPECT_FALSE(Controller().IsGameOver());
  RunFrames(1);
  EXPECT_TRUE(Controller().IsGameOver());
  EXPECT_FALSE(App().CurrentScene().Get("/CanvasFront/GameOverPanel").ActiveSelf());

  // GameOver does not test whether the game already ended: a second event runs it again and
  // asks for another interstitial.
  auto requests = [this] {
    int count = 0;
    for (const auto& record : Backend().LocalAds().Records())
      count += record.what == "create interstitial";
    return count;
  };
  const int before = requests();
  RaiseOnAnotherThread(GameEvent::GAME_OVER);
  RunFrames(1);
  EXPECT_EQ(LogCount(kDequeue), 2);
  EXPECT_EQ(requests(), before + 1);
}

class OfflineEventsTest : public BoardSceneFixture, public testing::WithParamInterface<GameMode> {};

TEST_P(OfflineEventsTest, TheOnlineEventsReachNoController) {
  StartGame({.mode = GetParam()});
  RaiseOnAnotherThread(GameEvent::MATCH_UPDATED);
  RaiseOnAnotherThread(GameEvent::GAME_OVER);
  RunFrames(1);
  EXPECT_EQ(LogCount("OnMatchUpdated"), 0);
  EXPECT_EQ(LogCount(kDequeue), 0);
  EXPECT_FALSE(Controller().IsGameOver());
}

INSTANTIATE_TEST_SUITE_P(Modes, OfflineEventsTest,
                         testing::Values(GameMode::SinglePlayer, GameMode::Multiplayer),
                         [](const auto& tc) {
                           return tc.param == GameMode::SinglePlayer ? "SinglePlayer"
                                                                     : "Multiplayer";
                         });

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
