#pragma once
// The game's side of online play: one Connection to the server, the requests the scenes make
// (register, log in, search, move, resign...) with their answers, and the records of the
// current match filled from what the server sends. On the news of the server it raises the
// four online events on the event bus, without requiring a listener: "OnlineUsers",
// "MatchCreated" (also when a match in play is given back after a log-in), "MatchUpdated"
// (once for each line drawn, whoever drew it) and "GameOver". The records are read through
// Read(), from any thread.
//
// Threads: every public member may be called from any thread. Answers and events come on the
// connection's thread (an answer refused at once comes on the caller's): their receivers only
// hand work to the main thread. No lock is held while an answer or a listener runs.
//
// Nothing here writes a password or a session token to the log.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "online/game_over.h"
#include "online/match_created.h"
#include "online/match_movement.h"
#include "online/match_updated.h"
#include "online/user.h"
#include "online_client/connection.h"
#include "online_client/wire.h"

namespace Platform {
class EventBus;
class DebugLog;
}  // namespace Platform

namespace Corvanta::Tessellon::Online {

// Codes of failures found on this side; the server's own codes are in docs/protocol.md.
namespace Codes {
inline constexpr const char* kUnreachable = "unreachable";
inline constexpr const char* kNoAnswer = "no_answer";
inline constexpr const char* kConnectionLost = "connection_lost";
inline constexpr const char* kNotYourTurn = "not_your_turn";
inline constexpr const char* kNoMatch = "no_match";
}  // namespace Codes

class OnlineSession {
 public:
  struct Options {
    Connection::Options connection;
    // Said to the server in the greeting, e.g. "tessellon 1.0.0".
    std::string client = "tessellon";
    // A request without an answer in this time fails with Codes::kNoAnswer.
    std::chrono::milliseconds answerTimeout{8000};
    Platform::EventBus* bus = nullptr;  // none: Platform::EventBus::Instance()
    Platform::DebugLog* log = nullptr;  // none: nothing is logged
  };

  // The end of a request: done, or the code and English message of why not (the server's
  // own, or one of Codes).
  struct Answer {
    bool ok = false;
    std::string code;
    std::string message;
  };
  using AnswerHandler = std::function<void(const Answer&)>;

  // What the session knows, copied out under its lock.
  struct Snapshot {
    ConnectionState connection = ConnectionState::Disconnected;
    std::string connectionProblem;  // why the last connection failed or closed
    bool loggedIn = false;
    std::optional<SharedModel::User> me;
    std::optional<int> onlineUsers;
    // The current or last match: none before the first. `myPlayer` is 1 or 2.
    std::shared_ptr<const SharedModel::MatchCreated> match;
    int myPlayer = 0;
    std::vector<SharedModel::MatchMovement> lines;  // every line drawn so far, in order
    std::shared_ptr<const SharedModel::MatchUpdated> lastUpdate;
    int nextPlayer = 1;
    int score1 = 0, score2 = 0;
    std::shared_ptr<const SharedModel::GameOver> gameOver;  // none while the match is in play
    bool opponentAway = false;
    bool moveInFlight = false;    // a line of the player's waits for the server's word
    double moveClockSeconds = 0;  // the server's move clock; 0 before its greeting
    // Whether a match is in play: made, not over.
    bool InMatch() const { return match != nullptr && gameOver == nullptr; }
  };

  explicit OnlineSession(Options options);
  ~OnlineSession();  // Stop()
  OnlineSession(const OnlineSession&) = delete;
  OnlineSession& operator=(const OnlineSession&) = delete;

  // Connects (once; later calls do nothing) and keeps connecting again when the connection
  // drops. After a drop it logs in again with the session's token and resends a line that
  // was not confirmed.
  void Start();
  // Closes the connection; pending requests fail with Codes::kConnectionLost.
  void Stop();
  bool Started() const;

  // `remember`: the server's token lasts long enough to be kept in the preferences.
  void Register(const std::string& userName, const std::string& password, bool remember,
                AnswerHandler answer);
  void LogIn(const std::string& userName, const std::string& password, bool remember,
             AnswerHandler answer);
  void LogInWithToken(const std::string& token, AnswerHandler answer);
  void LogOut(AnswerHandler answer = {});
  void AskOnlineUsers();
  void Search(int boardSize, AnswerHandler answer);
  void Cancel(AnswerHandler answer = {});
  // A line of the player's in the match in play, between dots `a` and `b`. Refused at once
  // (Codes::kNotYourTurn, Codes::kNoMatch) when it is not the player's turn, a line of the
  // player's still waits for the server, or no match is in play.
  void Move(int a, int b, AnswerHandler answer = {});
  void Resign(AnswerHandler answer = {});

  Snapshot Read() const;
  // The token of the log-in in force (none when logged out); a secret: never logged.
  std::optional<std::string> Token() const;
  const ServerAddress& Address() const { return _options.connection.address; }
  // Closes the connection as if it had dropped (tests, and the server's "Reconnect").
  void DropConnection();
  // One message from the server as the connection hands it over (its thread); tests of the
  // scenes feed the server's words through it without a server.
  void Receive(const std::string& text);

 private:
  struct Pending {
    std::string type;
    std::string text;  // the message, kept until sent
    std::chrono::steady_clock::time_point deadline;
    AnswerHandler answer;
    bool sent = false;
  };
  // Work gathered under the lock and done after it: answers and events.
  struct Effects;

  // Queues a request; it is sent once the server has greeted this connection.
  void Enqueue(const std::string& type, const nlohmann::json& body, AnswerHandler answer);
  void OnState(ConnectionState state, const std::string& reason);
  // One message from the server, under the lock; `answer` is the handler of the request it
  // answers, `problem` gets what to warn of.
  void Handle(const Wire::Message& message, const std::string& requestType, AnswerHandler answer,
              Effects& effects, std::string& problem);
  void StartMatch(const nlohmann::json& match, int you);
  void OnTick();
  void FlushLocked(Effects& effects);
  void Finish(Effects& effects);

  Options _options;
  std::unique_ptr<Connection> _connection;
  mutable std::mutex _mutex;
  bool _started = false;
  bool _greeted = false;    // the server's welcome was heard on this connection
  bool _relogging = false;  // a log-in with the token runs before the queued requests
  long long _nextId = 1;
  std::map<long long, Pending> _pending;
  std::optional<std::string> _token;
  Snapshot _state;
  std::chrono::milliseconds _grace{60000};           // the server's, from its greeting
  std::minstd_rand _random{std::random_device{}()};  // the pauses before connecting again
};

}  // namespace Corvanta::Tessellon::Online
