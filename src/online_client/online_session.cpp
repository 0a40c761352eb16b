/*
 * Turns the scenes' calls into numbered JSON messages, and the server's messages into records,
 * answers and events. A request goes through Enqueue into _pending, FlushLocked sends what the
 * stage of the connection allows, and Receive finds the request again by its id and lets Handle
 * settle it. OnState and OnTick fail, keep or time out what waits. State changes under _mutex,
 * while handlers, events and a wish to drop the connection are gathered in Effects for Finish to
 * carry out after the lock is released. Each new connection sends the greeting first, then a
 * log-in with the token if one was in force, then the rest.
 */
#include "online_client/online_session.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/game_event.h"
#include "online_client/wire.h"
#include "platform/debug_log.h"
#include "platform/event_bus.h"

namespace Corvanta::Tessellon::Online {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Requests of the session's own, answered without a handler of the scenes.
constexpr const char* kHello = "Hello";
// Not a message type of the wire: it marks the session's own LogInWithToken in _pending, so that
// FlushLocked, OnTick and Handle can tell it from one a scene asked for.
constexpr const char* kRelogin = "Relogin";
constexpr const char* kMove = "Move";

}  // namespace

// Filled under _mutex and carried out by Finish without it. The mutex is not recursive, so a
// handler run under the lock would deadlock at its first Read() or Move().
struct OnlineSession::Effects {
  std::vector<std::pair<AnswerHandler, Answer>> answers;
  std::vector<const char*> events;
  // The connection is closed and made again after this pause.
  std::optional<std::chrono::milliseconds> drop;
  // An empty handler adds nothing, so callers need not check, and Finish can call each gathered
  // handler as it is.
  void Fail(AnswerHandler handler, std::string code, std::string message) {
    if (handler)
      answers.emplace_back(std::move(handler), Answer{false, std::move(code), std::move(message)});
  }
  void Succeed(AnswerHandler handler) {
    if (handler) answers.emplace_back(std::move(handler), Answer{true, {}, {}});
  }
};

OnlineSession::OnlineSession(Options options) : _options(std::move(options)) {
  Connection::Events events;
  events.stateChanged = [this](ConnectionState state, const std::string& reason) {
    OnState(state, reason);
  };
  events.message = [this](const std::string& text) { Receive(text); };
  events.tick = [this] { OnTick(); };
  _connection = std::make_unique<Connection>(_options.connection, std::move(events));
}

// Members are destroyed in reverse order, so _mutex and _pending go before _connection. The
// connection's callbacks hold a bare `this` and use both, so it has to be stopped before that
// begins.
OnlineSession::~OnlineSession() {
  Stop();
}

void OnlineSession::Start() {
  {
    std::lock_guard lock(_mutex);
    if (_started) return;
    _started = true;
    // Set before the connection reports anything: a request made right after Start() would
    // otherwise find Disconnected and be refused as unreachable instead of queued.
    _state.connection = ConnectionState::Connecting;
  }
  _connection->Start();
}

void OnlineSession::Stop() {
  _connection->Stop();  // no lock held: the connection's thread may be waiting for it
  Effects effects;
  {
    std::lock_guard lock(_mutex);
    // The handlers are moved out and the map cleared under one lock, so a second Stop(), such as
    // the destructor's after an explicit one, finds nothing and answers nobody twice.
    for (auto& [id, pending] : _pending)
      effects.Fail(std::move(pending.answer), Codes::kConnectionLost,
                   "The connection to the server was closed.");
    _pending.clear();
    _greeted = false;
    _relogging = false;
    _state.connection = ConnectionState::Disconnected;
    _state.moveInFlight = false;
  }
  Finish(effects);
}

bool OnlineSession::Started() const {
  std::lock_guard lock(_mutex);
  return _started;
}

void OnlineSession::Register(const std::string& userName, const std::string& password,
                             bool remember, AnswerHandler answer) {
  Enqueue("Register", {{"UserName", userName}, {"Password", password}, {"Remember", remember}},
          std::move(answer));
}

void OnlineSession::LogIn(const std::string& userName, const std::string& password, bool remember,
                          AnswerHandler answer) {
  Enqueue("LogIn", {{"UserName", userName}, {"Password", password}, {"Remember", remember}},
          std::move(answer));
}

void OnlineSession::LogInWithToken(const std::string& token, AnswerHandler answer) {
  Enqueue("LogInWithToken", {{"Token", token}}, std::move(answer));
}

void OnlineSession::LogOut(AnswerHandler answer) {
  Enqueue("LogOut", json::object(), std::move(answer));
}

void OnlineSession::AskOnlineUsers() {
  // No handler: the count is stored for Read() and announced by the ONLINE_USERS event.
  Enqueue("OnlineUsers", json::object(), {});
}

void OnlineSession::Search(int boardSize, AnswerHandler answer) {
  Enqueue("Search", {{"BoardSize", boardSize}}, std::move(answer));
}

void OnlineSession::Cancel(AnswerHandler answer) {
  Enqueue("Cancel", json::object(), std::move(answer));
}

// Checks the turn and claims it in one hold of the lock, so of two calls at the same moment the
// second finds moveInFlight set and is refused. Refusals run on the caller's thread after the lock
// is released.
void OnlineSession::Move(int a, int b, AnswerHandler answer) {
  json body;
  const char* refusal = nullptr;
  {
    std::lock_guard lock(_mutex);
    if (!_state.InMatch())
      refusal = Codes::kNoMatch;
    else if (_state.nextPlayer != _state.myPlayer || _state.moveInFlight)
      refusal = Codes::kNotYourTurn;
    if (!refusal) {
      _state.moveInFlight = true;
      // MoveNumber counts from zero: with 5 lines drawn the new one is sent as 5, the same number
      // at which Handle appends the confirmed line.
      body = {{"MatchId", Wire::FormatGuid(_state.match->MatchId())},
              {"MoveNumber", static_cast<int>(_state.lines.size())},
              {"StartPoint", a},
              {"EndPoint", b}};
    }
  }
  if (refusal) {
    // This compares pointers, not text. It works because refusal was copied from the same
    // constant.
    if (answer)
      answer({false, refusal,
              refusal == Codes::kNoMatch ? "There is no such match." : "It is not your turn."});
    return;
  }
  Enqueue(kMove, body, std::move(answer));
}

void OnlineSession::Resign(AnswerHandler answer) {
  json body;
  {
    std::lock_guard lock(_mutex);
    if (_state.InMatch()) body = {{"MatchId", Wire::FormatGuid(_state.match->MatchId())}};
  }
  // A json value starts as null, so a body left unfilled means that no match was in play when the
  // lock was held.
  if (body.is_null()) {
    if (answer) answer({false, Codes::kNoMatch, "There is no such match."});
    return;
  }
  Enqueue("Resign", body, std::move(answer));
}

OnlineSession::Snapshot OnlineSession::Read() const {
  std::lock_guard lock(_mutex);
  // The lines are copied, while match, lastUpdate and gameOver are shared with the caller. That is
  // sound because those records are replaced by new objects and not changed in place.
  return _state;
}

std::optional<std::string> OnlineSession::Token() const {
  std::lock_guard lock(_mutex);
  return _token;
}

void OnlineSession::DropConnection() {
  _connection->Drop();
}

void OnlineSession::Enqueue(const std::string& type, const json& body, AnswerHandler answer) {
  Effects effects;
  bool retry = false;
  {
    std::lock_guard lock(_mutex);
    // Ids only grow and the map is ordered by them, so the scenes' requests go out in the order
    // they were made. The id is part of the stored text, so a line sent again keeps it.
    const long long id = _nextId++;
    // The time runs from here, not from the sending, so a request held back while the connection
    // is being made can already end with kNoAnswer. Only a line gets a new deadline when it is
    // sent.
    Pending pending{type, Wire::FormatMessage(type, id, body),
                    Clock::now() + _options.answerTimeout, std::move(answer)};
    if (!_started || _state.connection == ConnectionState::Disconnected) {
      // Said at once rather than after a wait: the last attempt has already failed.
      if (type == kMove) _state.moveInFlight = false;
      const std::string url = ToUrl(Address());
      effects.Fail(
          std::move(pending.answer), Codes::kUnreachable,
          "The server at " + url + " cannot be reached" +
              (_state.connectionProblem.empty() ? "." : ": " + _state.connectionProblem + "."));
      // The refused request is not kept; the retry only gives a later one a chance.
      retry = _started;
    } else {
      _pending.emplace(id, std::move(pending));
      FlushLocked(effects);
    }
  }
  if (retry) _connection->RetryNow();
  Finish(effects);
}

// The caller holds _mutex. This runs after each new request, server message and tick, so whatever
// one pass had to leave is looked at again by the next.
void OnlineSession::FlushLocked(Effects& effects) {
  (void)effects;
  for (auto& [id, pending] : _pending) {
    if (pending.sent) continue;
    // The map's order alone would not do: with a Search waiting as 7, the greeting gets 8 and the
    // log-in 9, yet they must go out as 8, 9, 7.
    const bool internal = pending.type == kHello || pending.type == kRelogin;
    // The greeting goes first on a new connection, the log-in with the token next, and the
    // scenes' requests once both are done.
    if (!internal && (!_greeted || _relogging)) continue;
    if (pending.type == kRelogin && !_greeted) continue;
    // A failed send leaves `sent` false, so the request stays queued and is tried again until its
    // deadline.
    if (!_connection->Send(pending.text)) continue;
    pending.sent = true;
    // A line kept over a lost connection waits for its answer from the moment it is sent again.
    if (pending.type == kMove) pending.deadline = Clock::now() + _options.answerTimeout;
  }
}

void OnlineSession::OnState(ConnectionState state, const std::string& reason) {
  Effects effects;
  {
    std::lock_guard lock(_mutex);
    _state.connection = state;
    // Both flags belong to one connection. If _greeted stayed set from the last one, FlushLocked
    // would let requests out ahead of the new greeting.
    _greeted = false;
    _relogging = false;
    if (state == ConnectionState::Connected) {
      _state.connectionProblem.clear();
      const long long id = _nextId++;
      json hello = {{"Version", Wire::kProtocolVersion}, {"Client", _options.client}};
      _pending.emplace(id, Pending{kHello,
                                   Wire::FormatMessage(kHello, id, hello),
                                   Clock::now() + _options.answerTimeout,
                                   {}});
      FlushLocked(effects);
    } else {
      if (state == ConnectionState::Disconnected) _state.connectionProblem = reason;
      // What was sent on the lost connection has no answer to come. A line is kept and sent
      // again (with its number, so it is drawn once) after the next log-in.
      for (auto it = _pending.begin(); it != _pending.end();) {
        Pending& pending = it->second;
        if (pending.type == kMove) {
          // Kept while the player may still come back to the match: the server's grace.
          pending.sent = false;
          // With the defaults, 8 seconds for an answer and 60 of grace, the line waits 60 seconds
          // from now.
          pending.deadline = Clock::now() + std::max(_options.answerTimeout, _grace);
          ++it;
          continue;
        }
        // While connecting, only sent requests fail, and a scene's unsent ones wait for the new
        // connection; once Disconnected those fail too. The greeting and the token log-in are
        // erased either way, since each connection makes its own with new ids.
        if (pending.sent || state == ConnectionState::Disconnected)
          effects.Fail(std::move(pending.answer),
                       pending.sent ? Codes::kConnectionLost : Codes::kUnreachable,
                       pending.sent ? "The connection to the server was lost."
                                    : "The server at " + ToUrl(Address()) +
                                          " cannot be reached: " + reason + ".");
        if (pending.sent || state == ConnectionState::Disconnected || pending.type == kHello ||
            pending.type == kRelogin)
          it = _pending.erase(it);
        else
          ++it;
      }
    }
  }
  if (_options.log && state == ConnectionState::Disconnected)
    _options.log->Log("online: disconnected from " + ToUrl(Address()) + ": " + reason);
  Finish(effects);
}

void OnlineSession::OnTick() {
  Effects effects;
  {
    std::lock_guard lock(_mutex);
    const auto now = Clock::now();
    for (auto it = _pending.begin(); it != _pending.end();) {
      if (it->second.deadline > now) {
        ++it;
        continue;
      }
      // Otherwise Move would go on refusing the player's lines as out of turn.
      if (it->second.type == kMove) _state.moveInFlight = false;
      // Otherwise the scenes' requests would stay held behind a log-in that has already been given
      // up.
      if (it->second.type == kRelogin) _relogging = false;
      effects.Fail(std::move(it->second.answer), Codes::kNoAnswer,
                   "The server did not answer. Please try again later.");
      it = _pending.erase(it);
    }
    FlushLocked(effects);
  }
  Finish(effects);
}

void OnlineSession::Receive(const std::string& text) {
  Effects effects;
  std::string problem;
  {
    std::lock_guard lock(_mutex);
    try {
      Wire::Message message = Wire::ParseMessage(text);
      std::optional<Pending> pending;
      // The request leaves the map before it is handled, so a repeated answer finds no handler to
      // call again. Without a matching id, as for the opponent's line or an answer past its
      // deadline, the type and handler are empty but the message still updates the records.
      if (message.id) {
        if (auto it = _pending.find(*message.id); it != _pending.end()) {
          pending = std::move(it->second);
          _pending.erase(it);
        }
      }
      Handle(message, pending ? pending->type : std::string(),
             pending ? std::move(pending->answer) : AnswerHandler(), effects, problem);
    } catch (const std::exception& e) {
      problem = std::string("online: a message from the server could not be read: ") + e.what();
    }
    // A Welcome or the end of the token log-in has just opened the way for held requests, which go
    // out now rather than at the next tick.
    FlushLocked(effects);
  }
  if (_options.log && !problem.empty()) _options.log->Warning(problem);
  Finish(effects);
}

// Runs under _mutex, so it must not call a handler, the bus or the connection itself; it leaves
// them to `effects`.
void OnlineSession::Handle(const Wire::Message& message, const std::string& requestType,
                           AnswerHandler answer, Effects& effects, std::string& problem) {
  const json& body = message.body;
  const std::string& type = message.type;
  if (type == "Error") {
    const std::string code = Wire::Text(body, "Code");
    const std::string said = body.contains("Message") ? Wire::Text(body, "Message") : code;
    problem = "online: the server answered " + code;
    if (requestType == kMove) _state.moveInFlight = false;
    // bad_token counts only for the session's own log-in: a scene trying an old token does not end
    // a log-in in force. With loggedIn and the token cleared, the next Welcome starts no log-in.
    if ((requestType == kRelogin && code == "bad_token") || code == "logged_in_elsewhere") {
      // The token no longer logs in here: the player logs in again by hand.
      _state.loggedIn = false;
      _token.reset();
    } else if (requestType == kRelogin) {
      // The server could not check the token now (its database restarting, a limit): the
      // session is kept and the log-in tried again on a new connection after a pause.
      // Nothing else goes out on this connection meanwhile (_relogging stays).
      effects.drop = std::chrono::milliseconds(1000 + _random() % 2000);
    }
    // When a drop is due, here after 1000 to 2999 ms, the flag stays set to hold back the queue,
    // and OnState clears it as the connection changes.
    if (requestType == kRelogin && !effects.drop) _relogging = false;
    if (code == "unsupported_version") _state.connectionProblem = said;
    effects.Fail(std::move(answer), code, said);
  } else if (type == "Welcome") {
    _greeted = true;
    _state.moveClockSeconds = Wire::Number(body, "MoveClockSeconds", 0);
    _grace = std::chrono::milliseconds(
        static_cast<long long>(1000 * Wire::Number(body, "GraceSeconds", 60)));
    // Both are empty on a first connection and after a log-out, so the queue then opens right
    // after the greeting.
    if (_token && _state.loggedIn) {
      // Back after a drop: the same account again, then whatever waited.
      _relogging = true;
      const long long id = _nextId++;
      _pending.emplace(id, Pending{kRelogin,
                                   Wire::FormatMessage("LogInWithToken", id, {{"Token", *_token}}),
                                   Clock::now() + _options.answerTimeout,
                                   {}});
    }
  } else if (type == "LoggedIn") {
    _state.me = Wire::ReadUser(body.at("User"));
    _state.loggedIn = true;
    _token = Wire::Text(body, "Token");
    if (requestType == kRelogin) _relogging = false;
    effects.Succeed(std::move(answer));
  } else if (type == "LoggedOut") {
    _state.loggedIn = false;
    _token.reset();
    effects.Succeed(std::move(answer));
  } else if (type == "OnlineUsers") {
    _state.onlineUsers = Wire::Int(body, "Count");
    effects.events.push_back(GameEvent::ONLINE_USERS);
    effects.Succeed(std::move(answer));
  } else if (type == "Searching" || type == "Cancelled") {
    effects.Succeed(std::move(answer));
  } else if (type == "MatchCreated") {
    StartMatch(body, Wire::Int(body, "You"));
    _state.moveClockSeconds = Wire::Number(body, "MoveClockSeconds", _state.moveClockSeconds);
    effects.events.push_back(GameEvent::MATCH_CREATED);
  } else if (type == "MatchResumed") {
    const json& match = body.at("Match");
    // A match this game saw end already comes back only with its result again: nothing new.
    if (_state.match && _state.gameOver && Wire::Id(match, "MatchId") == _state.match->MatchId())
      return;
    // Everything is reset and filled again from the server's list, not merged, so lines missed
    // during a drop are made good.
    StartMatch(match, Wire::Int(match, "You"));
    for (const json& line : body.at("Lines")) _state.lines.push_back(Wire::ReadMovement(line));
    _state.nextPlayer = Wire::Int(body, "NextMovementPlayer");
    _state.score1 = Wire::Int(body, "Score1");
    _state.score2 = Wire::Int(body, "Score2");
    // A line of the player's that waits to be sent again is still in flight.
    for (const auto& [id, pending] : _pending)
      if (pending.type == kMove) _state.moveInFlight = true;
    effects.events.push_back(GameEvent::MATCH_CREATED);
    // One event stands for all the restored lines, and lastUpdate is empty at this point, so a
    // listener has to draw from `lines`.
    if (!_state.lines.empty()) effects.events.push_back(GameEvent::MATCH_UPDATED);
  } else if (type == "MatchUpdated") {
    auto update = std::make_shared<SharedModel::MatchUpdated>(Wire::ReadMatchUpdated(body));
    // With 5 lines held, number 4 is already drawn and changes nothing, 5 is appended, and 7 shows
    // that 5 and 6 were missed.
    const int number = Wire::Int(body, "MoveNumber");
    if (requestType == kMove) _state.moveInFlight = false;
    if (!_state.match || update->LastMovement()->MatchId() != _state.match->MatchId()) {
      problem = "online: an update of another match was ignored";
    } else if (number < static_cast<int>(_state.lines.size())) {
      // Already drawn: the answer to a line sent again after a drop.
    } else if (number > static_cast<int>(_state.lines.size())) {
      problem = "online: an update skipped lines; the next log-in brings the match back";
    } else {
      _state.lines.push_back(*update->LastMovement());
      _state.nextPlayer = update->NextMovementPlayer();
      _state.score1 = update->Score1();
      _state.score2 = update->Score2();
      // Moved last, because the lines above still read from it.
      _state.lastUpdate = std::move(update);
      effects.events.push_back(GameEvent::MATCH_UPDATED);
    }
    // Also reached when nothing was appended, so a line sent again that the server had already
    // drawn still ends as done for its caller.
    effects.Succeed(std::move(answer));
  } else if (type == "GameOver") {
    // The check of gameOver lets a repeated message neither replace the result nor raise the event
    // twice.
    if (_state.match && Wire::Id(body, "MatchId") == _state.match->MatchId() && !_state.gameOver) {
      _state.gameOver = std::make_shared<SharedModel::GameOver>(Wire::ReadGameOver(body));
      _state.moveInFlight = false;
      // The player's own rating after the match, for the match-maker.
      if (_state.me && _state.myPlayer == 1) _state.me->SetRating(_state.gameOver->Player1Rating());
      if (_state.me && _state.myPlayer == 2) _state.me->SetRating(_state.gameOver->Player2Rating());
      _state.opponentAway = false;
      effects.events.push_back(GameEvent::GAME_OVER);
    }
    effects.Succeed(std::move(answer));
  } else if (type == "OpponentAway" || type == "OpponentBack") {
    if (_state.InMatch() && Wire::Id(body, "MatchId") == _state.match->MatchId())
      _state.opponentAway = type == "OpponentAway";
  } else if (type == "Reconnect") {
    // The server stops: the same address again (a load balancer picks another server) after
    // a random pause of up to 2 seconds, so that its players do not all come at once.
    effects.drop = std::chrono::milliseconds(_random() % 2001);
  } else {
    problem = "online: a message of an unknown type was ignored: " + type.substr(0, 40);
    // Receive has already taken the request out of _pending, so no deadline is left to end it;
    // without this its handler would not be called.
    effects.Fail(std::move(answer), "unknown_type", "The game does not know this answer.");
  }
}

void OnlineSession::StartMatch(const json& match, int you) {
  // Read before anything is cleared: if the record cannot be read, the exception leaves the
  // previous match whole.
  _state.match = std::make_shared<SharedModel::MatchCreated>(Wire::ReadMatchCreated(match));
  _state.myPlayer = you;
  _state.lines.clear();
  _state.lastUpdate.reset();
  _state.nextPlayer = 1;
  _state.score1 = _state.score2 = 0;
  _state.gameOver.reset();
  _state.opponentAway = false;
  _state.moveInFlight = false;
}

// Must be called without _mutex. The records are already up to date, so a handler or listener that
// calls Read() sees the new state. Answers come before events, and the drop last.
void OnlineSession::Finish(Effects& effects) {
  for (auto& [handler, answer] : effects.answers) handler(answer);
  Platform::EventBus& bus = _options.bus ? *_options.bus : Platform::EventBus::Instance();
  for (const char* event : effects.events)
    bus.Broadcast(event, Platform::BroadcastMode::DontRequireListener);
  if (effects.drop) _connection->Drop(*effects.drop);
}

}  // namespace Corvanta::Tessellon::Online
