// What the session makes of a match the server gives back after a log-in (MatchResumed), fed
// the server's words directly: a match in play with a line of the player's still waiting, and a
// match that ended while the player was away, shown with its result once, however often the
// server says it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/game_event.h"
#include "online_client/online_session.h"
#include "platform/event_bus.h"
#include "platform/listener.h"

namespace Corvanta::Tessellon::Online {
namespace {

constexpr const char* kMatch = "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70";

std::string User(const char* id, const char* name) {
  return std::string(R"({"UserId": ")") + id + R"(", "UserName": ")" + name +
         R"(", "Rating": 1500, "Ranking": null})";
}

std::string MatchBody() {
  return std::string(R"({"MatchId": ")") + kMatch + R"(", "PlayerOne": )" +
         User("11111111-1111-4111-8111-111111111111", "alice") + R"(, "PlayerTwo": )" +
         User("22222222-2222-4222-8222-222222222222", "bobby") +
         R"(, "BoardSize": 4, "You": 1, "MoveClockSeconds": 30})";
}

std::string Line(int player, int a, int b) {
  return std::string(R"({"MatchId": ")") + kMatch + R"(", "Player": )" + std::to_string(player) +
         R"(, "StartPoint": )" + std::to_string(a) + R"(, "EndPoint": )" + std::to_string(b) + "}";
}

std::string Resumed() {
  return R"({"type": "MatchResumed", "body": {"Match": )" + MatchBody() + R"(, "Lines": [)" +
         Line(1, 0, 1) + ", " + Line(2, 4, 5) +
         R"(], "NextMovementPlayer": 1, "Score1": 0, "Score2": 0, "MoveNumber": 2,
             "TurnSecondsLeft": 0, "OpponentAway": false}})";
}

std::string GameOver() {
  return std::string(R"({"type": "GameOver", "body": {"MatchId": ")") + kMatch +
         R"(", "Winner": 1, "WinReason": 3, "Player1Score": 0, "Player2Score": 0,
             "Player1Rating": 1516, "Player2Rating": 1484, "Player1RatingDelta": 16,
             "Player2RatingDelta": -16}})";
}

class SessionResumeTest : public testing::Test {
 protected:
  SessionResumeTest() {
    _bus.AddListener(GameEvent::MATCH_CREATED,
                     Platform::Listener::Of(this, &SessionResumeTest::Created));
    _bus.AddListener(GameEvent::GAME_OVER, Platform::Listener::Of(this, &SessionResumeTest::Over));
    OnlineSession::Options options;
    options.connection.address = *ParseServerAddress("ws://127.0.0.1:9/play");
    options.bus = &_bus;
    _session = std::make_unique<OnlineSession>(std::move(options));  // never started
  }
  void Created() { ++_created; }
  void Over() { ++_over; }

  Platform::EventBus _bus;
  std::unique_ptr<OnlineSession> _session;
  int _created = 0, _over = 0;
};

TEST_F(SessionResumeTest, AMatchThatEndedWhileAwayComesWithEveryLineAndItsResult) {
  _session->Receive(Resumed());
  _session->Receive(GameOver());
  const auto state = _session->Read();
  ASSERT_TRUE(state.match);
  EXPECT_EQ(state.lines.size(), 2u);
  EXPECT_EQ(state.myPlayer, 1);
  ASSERT_TRUE(state.gameOver);
  EXPECT_EQ(state.gameOver->Player1RatingDelta(), 16);
  EXPECT_FALSE(state.InMatch());
  EXPECT_EQ(_created, 1);
  EXPECT_EQ(_over, 1);
}

TEST_F(SessionResumeTest, AMatchSeenToItsEndIsNotOpenedAgainByALaterResumption) {
  _session->Receive(R"({"type": "MatchCreated", "body": )" + MatchBody() + "}");
  _session->Receive(GameOver());
  ASSERT_EQ(_created, 1);
  ASSERT_EQ(_over, 1);
  // A log-in after a lost connection: the server shows the match that ended, to be sure.
  _session->Receive(Resumed());
  _session->Receive(GameOver());
  const auto state = _session->Read();
  ASSERT_TRUE(state.gameOver) << "still over";
  EXPECT_TRUE(state.lines.empty()) << "the match as it was seen";
  EXPECT_EQ(_created, 1);
  EXPECT_EQ(_over, 1);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Online
