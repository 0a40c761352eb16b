#pragma once
// One game client without a screen: the game's online session on its own event bus, and the
// board the game would draw from what the session hands out, line by line. The online events
// are heard as the scenes hear them (their listeners only note them and wake the test).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/board.h"
#include "online_client/online_session.h"
#include "platform/event_bus.h"

namespace Corvanta::Tessellon::Testing {

class HeadlessPlayer {
 public:
  using Snapshot = Online::OnlineSession::Snapshot;
  using Answer = Online::OnlineSession::Answer;

  HeadlessPlayer(const std::string& url, std::string name);
  ~HeadlessPlayer();

  Online::OnlineSession& Session() { return *_session; }
  Snapshot Read() const { return _session->Read(); }
  const std::string& Name() const { return _name; }

  // Each runs the request and waits for its answer (at most 20 seconds; none: no answer).
  std::optional<Answer> Register();
  std::optional<Answer> LogIn();
  std::optional<Answer> Search(int boardSize);
  std::optional<Answer> Resign();

  // Waits until `test` holds for the session's state, at most `limit`; false when it did not.
  bool WaitFor(const std::function<bool(const Snapshot&)>& test,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

  // Draws, when it is this player's turn, the first free line of its board (row by row, the
  // line to the right before the one below). False when it is not its turn.
  bool PlayFirstFreeLine();

  // The board built from every line the session has, in order, each for the player who drew it.
  Model::Board Board() const;

  int MatchCreatedEvents() const;
  int MatchUpdatedEvents() const;
  int GameOverEvents() const;

  // Listeners of the online events.
  void OnMatchCreated();
  void OnMatchUpdated();
  void OnGameOver();

 private:
  std::optional<Answer> Await(const std::function<void(Online::OnlineSession::AnswerHandler)>& ask);
  void Note(int& counter);

  std::string _name;
  Platform::EventBus _bus;
  std::unique_ptr<Online::OnlineSession> _session;
  mutable std::mutex _mutex;
  std::condition_variable _woken;
  int _matchCreated = 0, _matchUpdated = 0, _gameOver = 0;
};

}  // namespace Corvanta::Tessellon::Testing
