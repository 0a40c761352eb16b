// The session when no server answers: a loopback port that refuses, and one that takes the
// connection but never answers the WebSocket handshake. Every request ends with a clear
// answer; none waits for ever.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "online_client/online_session.h"
#include "platform/event_bus.h"

namespace Corvanta::Tessellon::Online {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// A TCP socket bound to a free loopback port; listening or not.
class LoopbackPort {
 public:
  // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back for the
  // URL. Without listening the port stays reserved but refuses connections, so no other program
  // can take it and answer.
  explicit LoopbackPort(bool listen) {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE();
    socklen_t length = sizeof address;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // The parameter hides the function of the same name, hence the `::`. Nothing here accepts: the
    // kernel completes the TCP connection and keeps it in the backlog.
    if (listen && ::listen(_fd, 4) != 0) ADD_FAILURE();
  }
  // Closing frees the port, so the tests declare this object before the session, which is then
  // destroyed first.
  ~LoopbackPort() { close(_fd); }
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(_port) + "/play"; }

 private:
  int _fd = -1;
  int _port = 0;
};

// An answer handed over from whichever thread gives it.
class AnswerBox {
 public:
  // The handler keeps a pointer to this box, so the box must live until the answer has come or can
  // no longer come.
  OnlineSession::AnswerHandler Handler() {
    return [this](const OnlineSession::Answer& answer) {
      std::lock_guard lock(_mutex);
      _answer = answer;
      _ready.notify_all();
    };
  }
  // The predicate is checked before sleeping, so an answer given before the call is not missed.
  // After `limit` the result is empty, which makes a hang a plain test failure.
  std::optional<OnlineSession::Answer> Wait(std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(_mutex);
    _ready.wait_for(lock, limit, [this] { return _answer.has_value(); });
    return _answer;
  }
  // Does not wait, so a test that finds an answer here right after a request knows it was given
  // before the request returned.
  std::optional<OnlineSession::Answer> Now() {
    std::lock_guard lock(_mutex);
    return _answer;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _ready;
  std::optional<OnlineSession::Answer> _answer;
};

// The 60 s retry is longer than the 10 s waits, so a second attempt cannot disturb the state being
// checked. The 300 ms connect timeout ends a silent handshake well inside them. The options hold
// only a pointer to `bus`, which must outlive the session.
OnlineSession::Options OptionsFor(const std::string& url, Platform::EventBus& bus) {
  OnlineSession::Options options;
  options.connection.address = *ParseServerAddress(url);
  options.connection.firstRetry = 60s;  // one attempt in these tests
  options.connection.lastRetry = 60s;
  options.connection.connectTimeout = 300ms;
  options.bus = &bus;
  return options;
}

// Polls the session's state, at most `limit` long.
bool WaitForState(const OnlineSession& session, ConnectionState state,
                  std::chrono::milliseconds limit = 10s) {
  // The state is read before the clock, so it is looked at least once even with a limit of zero.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (session.Read().connection != state) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(SessionUnreachableTest, ARefusedConnectionAnswersEveryRequestAtOnceNamingTheServer) {
  Platform::EventBus bus;
  const LoopbackPort refusing(false);
  OnlineSession session(OptionsFor(refusing.Url(), bus));

  AnswerBox beforeStart;
  session.LogIn("alice", "secret", false, beforeStart.Handler());
  ASSERT_TRUE(beforeStart.Now()) << "a request before the start is answered at once";
  EXPECT_EQ(beforeStart.Now()->code, Codes::kUnreachable);

  session.Start();
  ASSERT_TRUE(WaitForState(session, ConnectionState::Disconnected));
  EXPECT_THAT(session.Read().connectionProblem, HasSubstr("refused"));

  AnswerBox login;
  session.LogIn("alice", "secret", true, login.Handler());
  ASSERT_TRUE(login.Now());
  EXPECT_FALSE(login.Now()->ok);
  EXPECT_EQ(login.Now()->code, Codes::kUnreachable);
  EXPECT_THAT(login.Now()->message, HasSubstr(refusing.Url().substr(0, 20)));
  EXPECT_THAT(login.Now()->message, HasSubstr("refused"));
  // The message may name the server and the reason, but must not repeat the password passed to
  // LogIn above.
  EXPECT_THAT(login.Now()->message, testing::Not(HasSubstr("secret")));

  AnswerBox move;
  session.Move(0, 1, move.Handler());
  ASSERT_TRUE(move.Now());
  // Having no match is reported ahead of having no connection, so the code differs from the
  // log-in's.
  EXPECT_EQ(move.Now()->code, Codes::kNoMatch);
  EXPECT_FALSE(session.Read().loggedIn);
  EXPECT_FALSE(session.Token());
}

TEST(SessionUnreachableTest, AServerThatNeverAnswersTheHandshakeEndsTheAttemptAndItsRequests) {
  Platform::EventBus bus;
  const LoopbackPort silent(true);  // the kernel takes the connection; nobody speaks
  OnlineSession session(OptionsFor(silent.Url(), bus));
  session.Start();
  AnswerBox search;
  session.Search(5, search.Handler());
  // Unlike the refused case, the answer comes only once the connect timeout has run out, so this
  // has to wait for it.
  const std::optional<OnlineSession::Answer> answer = search.Wait();
  ASSERT_TRUE(answer) << "the search waited for ever";
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->code, Codes::kUnreachable);
  EXPECT_TRUE(WaitForState(session, ConnectionState::Disconnected));
}

TEST(SessionUnreachableTest, StopEndsTheThreadAndLaterRequestsAreRefused) {
  Platform::EventBus bus;
  const LoopbackPort silent(true);
  OnlineSession session(OptionsFor(silent.Url(), bus));
  session.Start();
  AnswerBox pending;
  session.Search(4, pending.Handler());
  session.Stop();
  // Reading without a wait shows that the handler has run by the time Stop returns.
  ASSERT_TRUE(pending.Now()) << "a request pending at the stop is answered by it";
  EXPECT_FALSE(pending.Now()->ok);
  EXPECT_EQ(session.Read().connection, ConnectionState::Disconnected);
  AnswerBox later;
  session.Cancel(later.Handler());
  ASSERT_TRUE(later.Now());
  EXPECT_EQ(later.Now()->code, Codes::kUnreachable);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Online
