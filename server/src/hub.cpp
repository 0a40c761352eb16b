/*
 * Runs the server's side of play: takes client messages through rate limiting and parsing to a
 * handler, logs players in, pairs searchers and referees matches until a stored result ends them.
 * Password hashing goes to a thread pool and comes back through _io, where the tables of players,
 * searches and matches are used. A player may be connected here or at another instance, and PeerOf
 * hides the difference. Storage decides which instance owns a match, so a refused write means
 * giving that match up. Timers carry a generation number, so that one already overtaken does
 * nothing when it fires.
 */
#include "hub.h"

#include <sodium.h>

#include <boost/asio/post.hpp>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>

#include "log.h"
#include "online_scenes/login_forms.h"
#include "rating.h"
#include "remote_peer.h"
#include "secrets.h"

namespace Tessellon::Server {
namespace {

using nlohmann::json;
namespace Forms = Corvanta::Tessellon::LoginForms;

// How many ended matches are remembered, so that a late request from one of their players gets
// MatchOver instead of NoMatch. Past this count the oldest are dropped, which bounds the memory.
constexpr std::size_t kFinishedKept = 100000;

// Wall-clock seconds, for times that are stored or sent; the attempt limits and move deadlines in
// memory count with Clock instead.
int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// UTC text of 20 characters for a four-digit year, which fits the buffer: 86400 gives
// 1970-01-02T00:00:00Z.
std::string IsoTime(int64_t seconds) {
  const auto at = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&at, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Keeps fractions: 1500 milliseconds give 1.5.
double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// The registration form's message names which field failed.
ErrorCode FormErrorCode(const std::string& message) {
  // rfind from position 0 tests the prefix alone. The choice hangs on the wording of the form's
  // messages: one that does not begin with Username counts as a password error.
  return message.rfind("Username", 0) == 0 ? ErrorCode::InvalidUserName
                                           : ErrorCode::InvalidPassword;
}

// There is no default case, so a compiler can warn when a new refusal is added without a code.
// None is not a refusal, and ends as Internal.
ErrorCode RefusalCode(MoveRefusal refusal) {
  switch (refusal) {
    case MoveRefusal::Over:
      return ErrorCode::MatchOver;
    case MoveRefusal::NotYourTurn:
      return ErrorCode::NotYourTurn;
    case MoveRefusal::BadLine:
      return ErrorCode::BadLine;
    case MoveRefusal::LineTaken:
      return ErrorCode::LineTaken;
    case MoveRefusal::None:
      break;
  }
  return ErrorCode::Internal;
}

// The id ties the error to the request it answers; nullopt is for news that answers none, or for a
// message whose id was not read.
void SendError(Peer& peer, ErrorCode code, const std::optional<int64_t>& id,
               std::string_view message = {}) {
  peer.Send(ErrorMessage(code, id, message));
}

}  // namespace

// Identifiers from NewGuid are random, so their leading bytes already spread well over the
// buckets: 8 of the 16 where size_t has 64 bits.
std::size_t GuidHash::operator()(const Guid& guid) const noexcept {
  std::size_t value;
  std::memcpy(&value, guid.ToBytes().data(), sizeof value);
  return value;
}

// One hashing thread is kept even when the settings say 0, or no password would be checked. The
// dummy hash is made with the same costs as those of new accounts, so that checking against it
// takes a like time in LogIn.
Hub::Hub(boost::asio::io_context& io, Storage& storage, Coordination& coordination,
         Settings settings)
    : _io(io),
      _storage(storage),
      _coordination(coordination),
      _settings(std::move(settings)),
      _hashing(std::max(1u, _settings.hashThreads)),
      _dummyHash(HashPassword("not a password of anyone", _settings.hashCosts)),
      _nameFailures(_settings.nameFailures, _settings.nameWindow),
      _addressAttempts(_settings.addressAttempts, _settings.addressWindow),
      _tokenFailures(_settings.addressAttempts, _settings.addressWindow),
      _housekeeping(io) {
  _coordination.Start({[this](const std::string& text) { OnInstanceMessage(text); },
                       [this] { Restored(); }, [this] { Watch(); },
                       [this] { return _online.size(); }});
  // Does the first round and arms its own timer for the next, so this one call starts the periodic
  // work.
  PushOnlineUsers();
}

Hub::~Hub() {
  _coordination.Stop();
  // stop drops the hash jobs that have not begun; join then waits for running ones, which still
  // read _settings and post through this object.
  _hashing.stop();
  _hashing.join();
}

// Takes a text message through the connection's token bucket, the parser and Handle; the first of
// these to refuse it ends the work. The bucket is made on the first message.
void Hub::OnMessage(const std::shared_ptr<Peer>& peer, std::string_view text) {
  auto& state = peer->state;
  if (!state.bucket) {
    state.bucket.emplace(_settings.messagesPerSecond, _settings.messageBurst, Clock::now());
  }
  if (!state.bucket->Take(Clock::now())) {
    // With floodClose at 3, the first two refused messages are answered with RateLimited and the
    // third closes the connection.
    if (++state.refused >= _settings.floodClose) {
      Log("closing a flooding connection from " + peer->Address());
      peer->Close();
      return;
    }
    SendError(*peer, ErrorCode::RateLimited, std::nullopt);
    return;
  }
  const ParsedRequest parsed = ParseRequest(text);
  if (!parsed.request) {
    SendError(*peer, parsed.error, parsed.id);
    return;
  }
  // A storage failure costs this one request, which is answered with Internal. Work that a handler
  // posts for later runs outside this try and needs its own.
  try {
    Handle(peer, *parsed.request, text);
  } catch (const StorageError& error) {
    Log(std::string("storage failed: ") + error.what());
    SendError(*peer, ErrorCode::Internal, parsed.id);
  }
}

void Hub::OnBinary(const std::shared_ptr<Peer>& peer) {
  SendError(*peer, ErrorCode::BadMessage, std::nullopt);
}

void Hub::OnClose(const std::shared_ptr<Peer>& peer) {
  Detach(peer);
}

void Hub::Handle(const std::shared_ptr<Peer>& peer, const Request& request, std::string_view text) {
  // Hello is handled ahead of the test below because it is what sets the flag. Everything else
  // waits until the versions are known to agree.
  if (request.type == RequestType::Hello) return Hello(*peer, request);
  if (!peer->state.hello) return SendError(*peer, ErrorCode::HelloRequired, request.id);
  switch (request.type) {
    case RequestType::Hello:
      break;
    case RequestType::Register:
      return Register(peer, request);
    case RequestType::LogIn:
      return LogIn(peer, request);
    case RequestType::LogInWithToken:
      return LogInWithToken(peer, request);
    case RequestType::OnlineUsers:
      peer->Send(Envelope("OnlineUsers", request.id,
                          {{"Count", _coordination.OnlineCount(_online.size())}}));
      return;
    case RequestType::LogOut:
    case RequestType::Search:
    case RequestType::Cancel:
    case RequestType::Move:
    case RequestType::Resign:
      // The handlers below read state.user without testing it, so this check must stay in front of
      // them.
      if (!peer->state.user) return SendError(*peer, ErrorCode::NotLoggedIn, request.id);
      if (request.type == RequestType::LogOut) return LogOut(peer, request);
      if (request.type == RequestType::Search) return Search(peer, request);
      if (request.type == RequestType::Cancel) return Cancel(*peer, request);
      // A match run by another instance: the request is its owner's to answer.
      if (const auto it = _elsewhere.find(*peer->state.user);
          it != _elsewhere.end() && it->second.match == request.matchId) {
        // The message is passed on as it came. Move receives the text as well, because a lost
        // ownership may show up only when its line is stored.
        return Forward(*peer->state.user, std::string(text), request.id);
      }
      if (request.type == RequestType::Move) return Move(*peer, request, text);
      return Resign(*peer, request);
  }
}

// A client that speaks another version is told so and closed, with hello left unset. One that
// agrees learns the clock, the grace time and the size limit it has to work with.
void Hub::Hello(Peer& peer, const Request& request) {
  if (request.version != kProtocolVersion) {
    SendError(peer, ErrorCode::UnsupportedVersion, request.id);
    peer.Close();
    return;
  }
  peer.state.hello = true;
  peer.Send(Envelope("Welcome", request.id,
                     {{"Version", kProtocolVersion},
                      {"Server", "tessellon-server 1.0.0"},
                      {"MoveClockSeconds", Seconds(_settings.moveClock)},
                      {"GraceSeconds", Seconds(_settings.grace)},
                      {"MaxMessageBytes", _settings.maxMessageBytes}}));
}

// Sends the refusal itself, so a caller simply returns on false. An attempt that is let through is
// recorded whether or not it succeeds, and registrations and password log-ins share the count.
bool Hub::AddressAllows(Peer& peer, const std::optional<int64_t>& id) {
  const auto now = Clock::now();
  if (!_addressAttempts.Allows(peer.Address(), now)) {
    SendError(peer, ErrorCode::TooManyAttempts, id);
    return false;
  }
  _addressAttempts.Record(peer.Address(), now);
  return true;
}

// The form is checked before the address limit, so a typing mistake does not use up an attempt.
// The hash is then made on the pool, and the account is created back on _io.
void Hub::Register(const std::shared_ptr<Peer>& peer, const Request& request) {
  auto& state = peer->state;
  if (state.user || state.checking) return SendError(*peer, ErrorCode::AlreadyLoggedIn, request.id);
  const std::string name = TrimmedName(request.userName);
  const std::string password = TrimmedName(request.password);
  if (const auto error = Forms::RegisterFormError(name, password, password)) {
    return SendError(*peer, FormErrorCode(*error), request.id, *error);
  }
  if (NameHasBadCharacters(name)) {
    return SendError(*peer, ErrorCode::InvalidUserName, request.id,
                     "Username must not hold control characters.");
  }
  if (!AddressAllows(*peer, request.id)) return;
  // Holds off a second registration or log-in on this connection while the hash is being made;
  // otherwise both could reach Accept.
  state.checking = true;
  // A weak pointer, so that a waiting job does not keep a closed connection alive.
  std::weak_ptr<Peer> weak = peer;
  const auto id = request.id;
  const bool remember = request.remember;
  boost::asio::post(_hashing, [this, weak, id, remember, name, password] {
    std::optional<std::string> hash;
    try {
      // An exception must not leave the pool's job. A failed hash leaves the optional empty, which
      // is answered with Internal once back on _io.
      hash = HashPassword(password, _settings.hashCosts);
    } catch (const std::exception&) {
    }
    boost::asio::post(_io, [this, weak, id, remember, name, hash] {
      const auto alive = weak.lock();
      // If the client left during hashing, no account is made: nobody would learn that it exists.
      if (!alive || !alive->Open()) return;
      alive->state.checking = false;
      if (!hash) return SendError(*alive, ErrorCode::Internal, id);
      UserRecord user{NewGuid(), name, *hash, kStartRating, 0};
      try {
        // The name is tested here, at creation, and not before hashing: an earlier answer could be
        // out of date by now. NameKey gives the same key that LogIn looks up.
        if (!_storage.CreateUser(user, NameKey(name), UnixNow())) {
          return SendError(*alive, ErrorCode::NameTaken, id);
        }
        Log("registered " + name + " from " + alive->Address());
        Accept(alive, user, remember, std::nullopt, id);
      } catch (const StorageError& error) {
        Log(std::string("storage failed: ") + error.what());
        SendError(*alive, ErrorCode::Internal, id);
      }
    });
  });
}

// A known and an unknown name take the same path: a hash is verified on the pool, a failure is
// recorded under the name's key, and the answer is BadCredentials. The reply therefore does not
// say whether the account exists.
void Hub::LogIn(const std::shared_ptr<Peer>& peer, const Request& request) {
  auto& state = peer->state;
  if (state.user || state.checking) return SendError(*peer, ErrorCode::AlreadyLoggedIn, request.id);
  if (Forms::LoginFormError(request.userName, request.password)) {
    return SendError(*peer, ErrorCode::MissingCredentials, request.id);
  }
  const std::string key = NameKey(request.userName);
  // Tested before the address limit, so that a blocked name does not use up one of the address's
  // attempts.
  if (!_nameFailures.Allows(key, Clock::now())) {
    return SendError(*peer, ErrorCode::TooManyAttempts, request.id);
  }
  if (!AddressAllows(*peer, request.id)) return;
  const auto user = _storage.UserByNameKey(key);
  // Set after the lookup on purpose: if storage throws there, the flag is still clear and the
  // client can try again on the same connection.
  state.checking = true;
  std::weak_ptr<Peer> weak = peer;
  const auto id = request.id;
  const bool remember = request.remember;
  const std::string hash = user ? user->passwordHash : _dummyHash;
  boost::asio::post(_hashing,
                    [this, weak, id, remember, key, user, hash, password = request.password] {
                      // VerifyPassword stands first so that its time is spent for an unknown name
                      // too. has_value then refuses such a name even if the password fits the
                      // dummy hash.
                      const bool right = VerifyPassword(password, hash) && user.has_value();
                      boost::asio::post(_io, [this, weak, id, remember, key, user, right] {
                        const auto alive = weak.lock();
                        if (!alive || !alive->Open()) return;
                        alive->state.checking = false;
                        if (!right) {
                          // Failures alone count against the name, so a player who logs in often
                          // with the right password does not block themselves.
                          _nameFailures.Record(key, Clock::now());
                          Log("failed log-in from " + alive->Address());
                          return SendError(*alive, ErrorCode::BadCredentials, id);
                        }
                        try {
                          Accept(alive, *user, remember, std::nullopt, id);
                        } catch (const StorageError& error) {
                          Log(std::string("storage failed: ") + error.what());
                          SendError(*alive, ErrorCode::Internal, id);
                        }
                      });
                    });
}

// Nothing is handed to the pool here, so checking is tested but not set. Only failures count
// against the address: a client with a valid token may reconnect as often as it needs.
void Hub::LogInWithToken(const std::shared_ptr<Peer>& peer, const Request& request) {
  auto& state = peer->state;
  if (state.user || state.checking) return SendError(*peer, ErrorCode::AlreadyLoggedIn, request.id);
  const auto now = Clock::now();
  if (!_tokenFailures.Allows(peer->Address(), now)) {
    return SendError(*peer, ErrorCode::TooManyAttempts, request.id);
  }
  const std::string hash = TokenHash(request.token);
  const auto session = _storage.Session(hash, UnixNow());
  // A session whose account cannot be found ends as a bad token, just like a token without a
  // session.
  const auto user = session ? _storage.UserById(session->user) : std::nullopt;
  if (!user) {
    _tokenFailures.Record(peer->Address(), now);
    Log("refused a session token from " + peer->Address());
    return SendError(*peer, ErrorCode::BadToken, request.id);
  }
  // Accept notes the hash only for a session it makes itself. LogOut needs this one to remove the
  // right session.
  state.tokenHash = hash;
  Accept(peer, *user, false, std::pair{request.token, session->expiresAt}, request.id);
}

// Registration and both kinds of log-in end here. A session is made if none was given, the
// player's match is looked up, an earlier connection is replaced, and the answer waits for the
// claim. StorageError may come out, so a caller has to catch it.
void Hub::Accept(const std::shared_ptr<Peer>& peer, const UserRecord& user, bool remember,
                 std::optional<std::pair<std::string, int64_t>> session,
                 const std::optional<int64_t>& id) {
  if (!session) {
    const auto life = remember ? _settings.rememberedTokenLife : _settings.sessionTokenLife;
    session = std::pair{NewToken(), UnixNow() + life.count()};
    // Storage gets the hash and the client gets the token itself. With a life of 3600, a token
    // made at second 1000 expires at 4600.
    const std::string hash = TokenHash(session->first);
    _storage.AddSession(hash, user.id, session->second);
    peer->state.tokenHash = hash;
  }
  // The match comes back (restored here, or found at its owner) before the player is online,
  // so that its news follow LoggedIn.
  if (!_matchOf.contains(user.id)) ResolveMatch(user.id);
  if (const auto earlier = PeerOf(user.id); earlier && earlier != peer) {
    SendError(*earlier, ErrorCode::LoggedInElsewhere, std::nullopt);
    earlier->Close();
    // Cleared so that Detach, when it hears of the closed connection, finds no user and does not
    // mark the player as away from the match.
    earlier->state.user.reset();
    _online.erase(user.id);
    _remote.erase(user.id);
  }
  peer->state.user = user.id;
  _online[user.id] = peer;
  Player player{user.id, user.name, user.rating, _storage.Ranking(user.id)};
  std::string loggedIn = Envelope("LoggedIn", id,
                                  {{"User", UserBody(player)},
                                   {"Token", session->first},
                                   {"TokenExpires", IsoTime(session->second)}});
  // LoggedIn goes once this log-in is noted as the player's newest (at once without Redis), so
  // that of two log-ins at two instances the older one is the one closed, and only that one.
  peer->state.login = InstanceIdentity("login");
  std::weak_ptr<Peer> weak = peer;
  _coordination.Claim(
      user.id, peer->state.login,
      [this, weak, userId = user.id, login = peer->state.login, loggedIn = std::move(loggedIn),
       name = user.name](const std::string& instance, const std::string& replaced) {
        // A named instance held the player's previous log-in. It is told which login value to
        // close, so that it can leave any other alone.
        if (!instance.empty()) {
          TellInstance(instance, {{"Kind", "Kick"},
                                  {"User", GuidText(userId)},
                                  {"From", _coordination.Self()},
                                  {"Login", replaced}});
        }
        const auto alive = weak.lock();
        // By the time the claim is answered, the connection may have closed, logged out or logged
        // in again. The login value tells the last case apart, even for the same user.
        if (!alive || !alive->Open() || alive->state.user != userId ||
            alive->state.login != login) {
          return;
        }
        alive->Send(loggedIn);
        Log("logged in " + name + " from " + alive->Address());
        try {
          // Three cases: the match is run here and is resumed, it is run elsewhere and its owner
          // is asked to attach the player, or there is none in play and a recent result is shown.
          if (const auto it = _matchOf.find(userId); it != _matchOf.end()) {
            const MatchPtr match = it->second;
            PlayerBack(match, match->players[0].id == userId ? 1 : 2, *alive);
          } else if (const auto away = _elsewhere.find(userId); away != _elsewhere.end()) {
            TellInstance(
                away->second.owner,
                {{"Kind", "Attach"}, {"User", GuidText(userId)}, {"From", _coordination.Self()}});
          } else {
            // A match that ended while the player was away (their server lost, say) is shown
            // with its result: their game may have seen neither its last line nor its end.
            ShowFinished(*alive, userId);
          }
        } catch (const StorageError& error) {
          Log(std::string("storage failed: ") + error.what());
        }
      });
}

// Takes a player offline, whether the connection was lost or they logged out: out of the queue,
// and away from a match here or at its owner. A second call finds no user and does nothing.
void Hub::Detach(const std::shared_ptr<Peer>& peer) {
  const auto user = peer->state.user;
  if (!user) return;
  peer->state.user.reset();
  const auto online = _online.find(*user);
  // The table may already hold a newer connection of the same player, which the end of this one
  // must not take offline.
  if (online == _online.end() || online->second != peer) return;
  _online.erase(online);
  LeaveQueue(*user);
  if (const auto it = _elsewhere.find(*user); it != _elsewhere.end()) {
    TellInstance(it->second.owner,
                 {{"Kind", "Detach"}, {"User", GuidText(*user)}, {"From", _coordination.Self()}});
    _elsewhere.erase(it);
  }
  if (const auto it = _matchOf.find(*user); it != _matchOf.end()) {
    const MatchPtr match = it->second;
    PlayerAway(match, match->players[0].id == *user ? 1 : 2);
  }
}

// The session goes first: if storage throws, the player is still logged in and can ask again. The
// connection stays open for another log-in, while a match in play treats the player as away.
void Hub::LogOut(const std::shared_ptr<Peer>& peer, const Request& request) {
  if (!peer->state.tokenHash.empty()) _storage.RemoveSession(peer->state.tokenHash);
  peer->state.tokenHash.clear();
  Detach(peer);
  peer->Send(Envelope("LoggedOut", request.id, json::object()));
}

void Hub::LeaveQueue(const Guid& user) {
  // The queue is told only if a search was noted here, so calling this for a player who is not
  // searching does nothing.
  if (_searching.erase(user) > 0) _coordination.Cancel(user);
}

// Notes the search before asking the queue, because the answer is matched against that note in
// Searched. A player with a match, here or elsewhere, cannot search.
void Hub::Search(const std::shared_ptr<Peer>& peer, const Request& request) {
  const Guid user = *peer->state.user;
  if (_draining) return SendError(*peer, ErrorCode::Draining, request.id);
  if (request.boardSize < 4 || request.boardSize > 6) {
    return SendError(*peer, ErrorCode::BadBoardSize, request.id);
  }
  if (_matchOf.contains(user) || _elsewhere.contains(user)) {
    return SendError(*peer, ErrorCode::InMatch, request.id);
  }
  const auto size = static_cast<int32_t>(request.boardSize);
  // A new number for each search lets Searched tell its answer from that of an earlier search by
  // the same player.
  const int generation = ++_searchGeneration;
  _searching[user] = {size, generation};
  const auto id = request.id;
  _coordination.Search(
      {user, _coordination.Self()}, size,
      [this, user, generation, size, id](bool reached, std::optional<SearchPair> pair) {
        Searched(user, generation, size, id, reached, pair);
      });
}

// Handles the queue's answer, which may come after the player cancelled, left or searched again.
// Messages go out only if the search is still the current one.
void Hub::Searched(const Guid& user, int generation, int32_t boardSize,
                   const std::optional<int64_t>& id, bool reached,
                   const std::optional<SearchPair>& pair) {
  const auto it = _searching.find(user);
  const bool current = it != _searching.end() && it->second.generation == generation;
  const auto peer = _online.contains(user) ? _online[user] : nullptr;
  if (!reached) {
    if (current) {
      _searching.erase(it);
      if (peer) SendError(*peer, ErrorCode::SearchUnavailable, id);
    }
    return;
  }
  if (current && peer) peer->Send(Envelope("Searching", id, {{"BoardSize", boardSize}}));
  // Done even when this search is no longer current: the pair also holds another searcher, and
  // Paired is what puts them back in the queue.
  if (pair) Paired(*pair, boardSize);
}

void Hub::Cancel(Peer& peer, const Request& request) {
  LeaveQueue(*peer.state.user);
  peer.Send(Envelope("Cancelled", request.id, json::object()));
}

void Hub::Paired(const SearchPair& pair, int32_t boardSize) {
  // A searcher of this instance who stopped searching meanwhile (cancelled, gone, searching on
  // another size) is left out, and the other one goes back to the queue.
  std::array<bool, 2> valid{};
  for (std::size_t k = 0; k < 2; ++k) {
    const Searcher& searcher = pair[k];
    if (searcher.instance != _coordination.Self()) {
      // Whether another instance's player still searches is not known here, so they pass;
      // CreateMatch can still refuse the pair.
      valid[k] = true;
      continue;
    }
    const auto it = _searching.find(searcher.user);
    valid[k] = it != _searching.end() && it->second.boardSize == boardSize &&
               _online.contains(searcher.user) && !_matchOf.contains(searcher.user) &&
               !_elsewhere.contains(searcher.user);
  }
  // A player paired with themselves is dropped on both sides, so neither copy is queued again.
  if (pair[0].user == pair[1].user) valid = {false, false};
  if (!valid[0] || !valid[1]) {
    for (std::size_t k = 0; k < 2; ++k) {
      if (valid[k]) Requeue(pair[k], boardSize);
    }
    return;
  }
  for (const Searcher& searcher : pair) {
    if (searcher.instance == _coordination.Self()) _searching.erase(searcher.user);
  }
  // Player 1 moves first: drawn at random.
  if (randombytes_uniform(2) == 0) {
    StartMatch(pair[0], pair[1], boardSize);
  } else {
    StartMatch(pair[1], pair[0], boardSize);
  }
}

// The answer goes straight to Paired and not through Searched, so the player does not get a second
// Searching message.
void Hub::Requeue(const Searcher& searcher, int32_t boardSize) {
  _coordination.Search(searcher, boardSize,
                       [this, boardSize](bool reached, std::optional<SearchPair> pair) {
                         if (reached && pair) Paired(*pair, boardSize);
                       });
}

// Reads the account afresh, so the match begins with the current rating and ranking. A missing
// account becomes a StorageError, which the callers' handling of storage failures covers.
Player Hub::PlayerRecord(const Guid& user) {
  const auto record = _storage.UserById(user);
  if (!record) throw StorageError("no account " + GuidText(user));
  return {user, record->name, record->rating, _storage.Ranking(user)};
}

// The first searcher becomes player 1 and moves first. Everything that can throw a StorageError is
// done before the tables change, so a failure leaves no half-entered match behind.
void Hub::StartMatch(const Searcher& first, const Searcher& second, int32_t boardSize) {
  const Guid& one = first.user;
  const Guid& two = second.user;
  auto match = std::make_shared<Match>(_io, boardSize);
  match->id = NewGuid();
  try {
    match->players = {PlayerRecord(one), PlayerRecord(two)};
    if (!_storage.CreateMatch(match->id, boardSize, one, two, UnixNow(), _coordination.Self())) {
      // One of them was paired by another instance meanwhile: the other searches on.
      Log("not paired: one of two searchers plays a match already");
      for (const Searcher& searcher : {first, second}) {
        if (!_storage.OpenMatchOf(searcher.user)) Requeue(searcher, boardSize);
      }
      return;
    }
  } catch (const StorageError& error) {
    Log(std::string("storage failed: ") + error.what());
    for (const Guid& user : {one, two}) {
      SendTo(user, ErrorMessage(ErrorCode::Internal, std::nullopt));
    }
    return;
  }
  // One shared match is reached by its id and by either player; Finish has to clear all three
  // entries.
  _matches[match->id] = match;
  _matchOf[one] = match;
  _matchOf[two] = match;
  for (const Searcher& searcher : {first, second}) {
    if (searcher.instance == _coordination.Self()) continue;
    _remote[searcher.user] =
        std::make_shared<RemotePeer>(_coordination, searcher.user, searcher.instance);
    TellInstance(searcher.instance, {{"Kind", "Joined"},
                                     {"User", GuidText(searcher.user)},
                                     {"Match", GuidText(match->id)},
                                     {"From", _coordination.Self()}});
  }
  Log("match " + GuidText(match->id) + ": " + match->players[0].name + " and " +
      match->players[1].name + " on " + std::to_string(boardSize));
  SendTo(one, Envelope("MatchCreated", std::nullopt, MatchCreatedBody(*match, 1)));
  SendTo(two, Envelope("MatchCreated", std::nullopt, MatchCreatedBody(*match, 2)));
  StartClock(match);
}

// Finds the player's open match and, if its owner is gone, takes it over. Null means that no match
// can be resumed here: there is none, it runs elsewhere (then noted in _elsewhere), it could not
// be rebuilt, or it ended while being restored.
Hub::MatchPtr Hub::ResolveMatch(const Guid& user) {
  // A few rounds at most: each lost race means another instance took the match meanwhile.
  for (int round = 0; round < 3; ++round) {
    const auto stored = _storage.OpenMatchOf(user);
    if (!stored) return nullptr;
    // The match can be in memory without this player's entry in _matchOf; rebuilding it would make
    // a second copy of the same game.
    if (const auto it = _matches.find(stored->id); it != _matches.end()) return it->second;
    const std::string& owner = stored->owner;
    const std::string& self = _coordination.Self();
    // A living owner keeps its match. An empty owner means that no instance holds it, so it is
    // free to take.
    if (owner != self && !owner.empty() && _coordination.Alive(owner)) {
      auto& elsewhere = _elsewhere[user];
      // Whatever was noted for another match is thrown away; for the same match it is kept and
      // just the owner is renewed.
      if (elsewhere.match != stored->id) elsewhere = Elsewhere{};
      elsewhere.match = stored->id;
      elsewhere.owner = owner;
      return nullptr;
    }
    // TakeMatch is given the owner just read. If it fails, the next round reads the row again
    // instead of trusting the old one.
    if (owner == self || _storage.TakeMatch(stored->id, owner, self)) {
      if (owner != self) {
        Log("match " + GuidText(stored->id) + " taken over from " +
            (owner.empty() ? std::string("no instance") : owner));
      }
      return RestoreMatch(*stored, user);
    }
  }
  return nullptr;
}

// A match in play kept by the database but not in memory (this server was restarted, or
// another one held it): rebuilt from its lines.
bool Hub::Replay(Match& match, const StoredMatch& stored) {
  match.id = stored.id;
  match.players = {PlayerRecord(stored.player1), PlayerRecord(stored.player2)};
  for (const auto& line : _storage.Lines(stored.id)) {
    // Numbers start at 0 and must follow without gaps: the third line has to carry number 2. Check
    // also tests the turn and that the line is free, so a damaged record is refused and not half
    // played.
    if (line.moveNumber != match.game.LinesDrawn() ||
        match.game.Check(line.player, line.startPoint, line.endPoint) != MoveRefusal::None) {
      Log("match " + GuidText(stored.id) + " has a stored line out of order; not restored");
      return false;
    }
    // The zeros are filled in after Draw, since the next player and the scores depend on the boxes
    // it completes.
    Update update{{line.player, line.startPoint, line.endPoint}, 0, 0, 0, {}};
    update.boxes = match.game.Draw(line.startPoint, line.endPoint);
    update.next = match.game.NextPlayer();
    update.score1 = match.game.Score1();
    update.score2 = match.game.Score2();
    match.updates.push_back(std::move(update));
  }
  return true;
}

// Looks back over the grace time and one second more: at second 1000 with a grace of 60, from 939
// on. The client gets the whole match first and its result second.
void Hub::ShowFinished(Peer& peer, const Guid& user) {
  const auto grace = std::chrono::duration_cast<std::chrono::seconds>(_settings.grace).count();
  const auto stored = _storage.FinishedMatchOf(user, UnixNow() - grace - 1);
  if (!stored || !stored->result) return;
  // A temporary copy, used to build the messages. It enters no table and starts no clock.
  Match match(_io, stored->boardSize);
  if (!Replay(match, *stored)) return;
  const int32_t you = stored->player1 == user ? 1 : 2;
  peer.Send(Envelope("MatchResumed", std::nullopt,
                     {{"Match", MatchCreatedBody(match, you)},
                      {"Lines", LinesBody(match)},
                      {"NextMovementPlayer", match.game.NextPlayer()},
                      {"Score1", match.game.Score1()},
                      {"Score2", match.game.Score2()},
                      {"MoveNumber", match.game.LinesDrawn()},
                      {"TurnSecondsLeft", 0.0},
                      {"OpponentAway", false}}));
  peer.Send(Envelope("GameOver", std::nullopt, GameOverBody(match.id, *stored->result)));
}

// Puts a stored match back in play for the player who asked and counts the other as away. Null
// means that its lines did not fit or that it was already complete and is now being finished.
Hub::MatchPtr Hub::RestoreMatch(const StoredMatch& stored, const Guid& user) {
  auto match = std::make_shared<Match>(_io, stored.boardSize);
  if (!Replay(*match, stored)) return nullptr;
  _matches[match->id] = match;
  for (int k = 0; k < 2; ++k) {
    const Guid& id = match->players[static_cast<std::size_t>(k)].id;
    _matchOf[id] = match;
    // The other player is away until they log in here too, or their instance attaches them.
    if (id != user) PlayerAway(match, k + 1);
  }
  Log("match " + GuidText(match->id) + " restored with " +
      std::to_string(match->game.LinesDrawn()) + " lines");
  // Comes after the away marks, because StartClock reads them: if the absent player is to move,
  // the full time is set aside instead of running.
  StartClock(match);
  if (match->game.Over()) {
    // The last line was stored, the result not (its server was lost between): a player here
    // (or at another instance) may not have seen that line, so they get the whole match
    // before its end.
    for (int k = 0; k < 2; ++k) {
      if (const auto peer = PeerOf(match->players[static_cast<std::size_t>(k)].id)) {
        PlayerBack(match, k + 1, *peer);
      }
    }
    const int32_t winner = match->game.Score1() > match->game.Score2()   ? 1
                           : match->game.Score2() > match->game.Score1() ? 2
                                                                         : 0;
    Finish(match, winner, 1, nullptr, std::nullopt);
    // The caller must not treat a finished match as one in play. A player still logging in is
    // shown the stored result by ShowFinished, once the claim is answered.
    return nullptr;
  }
  return match;
}

// Finds the match a request names and sets player to 1 or 2. On null the error has been sent
// already, so the caller just returns.
Hub::MatchPtr Hub::MatchFor(Peer& peer, const Request& request, int32_t& player) {
  const Guid& user = *peer.state.user;
  const auto it = _matches.find(request.matchId);
  if (it == _matches.end()) {
    const auto finished = _finished.find(request.matchId);
    // A player of an ended match is told that it is over. Anyone else gets NoMatch, as for an id
    // that does not exist.
    const bool mine =
        finished != _finished.end() && (finished->second[0] == user || finished->second[1] == user);
    SendError(peer, mine ? ErrorCode::MatchOver : ErrorCode::NoMatch, request.id);
    return nullptr;
  }
  const MatchPtr& match = it->second;
  if (match->players[0].id == user) {
    player = 1;
  } else if (match->players[1].id == user) {
    player = 2;
  } else {
    SendError(peer, ErrorCode::NoMatch, request.id);
    return nullptr;
  }
  // The match stays in the tables while its result waits to be stored; requests must not change it
  // in that time.
  if (match->ending) {
    SendError(peer, ErrorCode::MatchOver, request.id);
    return nullptr;
  }
  return match;
}

// Plays a line, or answers again for one already played. Move numbers start at 0, so with 5 lines
// drawn 5 is a new move, 3 is a repeat and 6 is refused.
void Hub::Move(Peer& peer, const Request& request, std::string_view text) {
  int32_t player = 0;
  const MatchPtr match = MatchFor(peer, request, player);
  if (!match) return;
  Game& game = match->game;
  const int64_t drawn = game.LinesDrawn();
  if (request.moveNumber < 0 || request.moveNumber > drawn) {
    return SendError(peer, ErrorCode::BadMoveNumber, request.id);
  }
  if (request.moveNumber < drawn) {
    const auto number = static_cast<std::size_t>(request.moveNumber);
    // A client that missed the answer may send its move again. The same player and the same two
    // dots, in either order, get the kept update; the line is not drawn twice and the opponent
    // hears nothing.
    const DrawnLine& line = match->updates[number].line;
    const bool same =
        line.player == player &&
        ((line.startPoint == request.startPoint && line.endPoint == request.endPoint) ||
         (line.startPoint == request.endPoint && line.endPoint == request.startPoint));
    if (!same) return SendError(peer, ErrorCode::BadMoveNumber, request.id);
    json body = UpdateBody(*match, number);
    body["Repeated"] = true;
    peer.Send(Envelope("MatchUpdated", request.id, body));
    return;
  }
  // A dot beyond 32 bits is off every board: -1 says so to the rules.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  // A plain cast could turn a wrong number into a real dot: 4294967296 would become 0.
  const auto dot = [](int64_t value) {
    return value < 0 || value > kLimit ? int32_t{-1} : static_cast<int32_t>(value);
  };
  const int32_t a = dot(request.startPoint);
  const int32_t b = dot(request.endPoint);
  if (const auto refusal = game.Check(player, a, b); refusal != MoveRefusal::None) {
    return SendError(peer, RefusalCode(refusal), request.id);
  }
  // Stored before it is drawn: a line the server acknowledges is never lost. Refused when
  // another instance took the match over: the request then goes to that one.
  if (!_storage.AddLine(match->id, {game.LinesDrawn(), player, a, b}, _coordination.Self())) {
    // Copied before the match is given up, since the player's id is still needed to forward the
    // request.
    const Guid user = *peer.state.user;
    Disown(match);
    if (_elsewhere.contains(user)) Forward(user, std::string(text), request.id);
    return;
  }
  // Draw runs while the update is built, so the next player and the scores read below are those
  // after the move. The update is kept for repeats and for players who come back.
  Update update{{player, a, b}, 0, 0, 0, game.Draw(a, b)};
  update.next = game.NextPlayer();
  update.score1 = game.Score1();
  update.score2 = game.Score2();
  match->updates.push_back(std::move(update));
  const std::size_t number = match->updates.size() - 1;
  const json body = UpdateBody(*match, number);
  peer.Send(Envelope("MatchUpdated", request.id, body));
  // 2 - player is the opponent's index: 1 for player 1, 0 for player 2. Their copy carries no
  // request id, as they asked nothing.
  SendTo(match->players[static_cast<std::size_t>(2 - player)].id,
         Envelope("MatchUpdated", std::nullopt, body));
  if (game.Over()) {
    const int32_t winner = game.Score1() > game.Score2()   ? 1
                           : game.Score2() > game.Score1() ? 2
                                                           : 0;
    Finish(match, winner, 1, nullptr, std::nullopt);
  } else {
    // The time starts afresh after each line, also when a completed box leaves the turn with the
    // same player.
    StartClock(match);
  }
}

// A player may resign when it is not their turn. The connection and the request id go along so
// that GameOver can answer the request.
void Hub::Resign(Peer& peer, const Request& request) {
  int32_t player = 0;
  const MatchPtr match = MatchFor(peer, request, player);
  if (!match) return;
  Finish(match, 3 - player, 3, PeerOf(*peer.state.user), request.id);
}

// Gives the player to move the full time. If they are away it is set aside in pausedLeft, and
// PlayerBack starts it when they return.
void Hub::StartClock(const MatchPtr& match) {
  match->pausedLeft.reset();
  const auto mover = static_cast<std::size_t>(match->game.NextPlayer() - 1);
  if (match->away[mover]) {
    match->pausedLeft = _settings.moveClock;
    ++match->clockGeneration;
    match->clock.cancel();
    return;
  }
  ArmClock(match, _settings.moveClock);
}

// Runs the move clock for the time given, a full turn or what a pause left over. If it runs out,
// the player to move loses.
void Hub::ArmClock(const MatchPtr& match, Clock::duration left) {
  // Cancelling a timer does not stop a handler that is already queued, and that one arrives
  // without an error. The new number makes it return.
  const int generation = ++match->clockGeneration;
  match->turnDeadline = Clock::now() + left;
  match->clock.expires_at(match->turnDeadline);
  std::weak_ptr<Match> weak = match;
  match->clock.async_wait([this, weak, generation](const boost::system::error_code& error) {
    const auto alive = weak.lock();
    if (error || !alive || alive->clockGeneration != generation || alive->ending) return;
    const int32_t late = alive->game.NextPlayer();
    Log("match " + GuidText(alive->id) + ": the move clock of player " + std::to_string(late) +
        " ran out");
    Finish(alive, 3 - late, 4, nullptr, std::nullopt);
  });
}

// Sets aside the time left on the move, at least zero. With 20 seconds left when the player drops
// out, 20 are left when they return.
void Hub::PauseClock(const MatchPtr& match) {
  // Already paused: the old deadline no longer counts, and working from it would shorten the time
  // kept.
  if (match->pausedLeft) return;
  match->pausedLeft = std::max(Clock::duration::zero(), match->turnDeadline - Clock::now());
  ++match->clockGeneration;
  match->clock.cancel();
}

// Starts the grace time of a missing player and tells the opponent. Each player has their own
// timer, so both can be away at once. Repeated calls do nothing until the player is back.
void Hub::PlayerAway(const MatchPtr& match, int32_t player) {
  const auto index = static_cast<std::size_t>(player - 1);
  if (match->away[index] || match->ending) return;
  match->away[index] = true;
  // While draining, the matches are handed on to other instances, so no grace time may run out
  // here.
  if (_draining) return;
  // The clock stops only for the missing player's own turn; an opponent who is to move keeps
  // playing against theirs.
  if (match->game.NextPlayer() == player) PauseClock(match);
  const int generation = ++match->graceGeneration[index];
  auto& timer = match->grace[index];
  timer.expires_after(_settings.grace);
  std::weak_ptr<Match> weak = match;
  timer.async_wait([this, weak, index, generation](const boost::system::error_code& error) {
    const auto alive = weak.lock();
    if (error || !alive || alive->graceGeneration[index] != generation || alive->ending) return;
    Log("match " + GuidText(alive->id) + ": player " + std::to_string(index + 1) +
        " did not come back");
    // The other player wins: index 0 gives winner 2, index 1 gives winner 1.
    Finish(alive, static_cast<int32_t>(2 - index), 2, nullptr, std::nullopt);
  });
  SendTo(match->players[1 - index].id,
         Envelope("OpponentAway", std::nullopt,
                  {{"MatchId", GuidText(match->id)}, {"GraceSeconds", Seconds(_settings.grace)}}));
}

// In the order of play, so that a client can draw the lines one after another to rebuild the
// board.
json Hub::LinesBody(const Match& match) const {
  json lines = json::array();
  for (const auto& update : match.updates) {
    lines.push_back({{"MatchId", GuidText(match.id)},
                     {"Player", update.line.player},
                     {"StartPoint", update.line.startPoint},
                     {"EndPoint", update.line.endPoint}});
  }
  return lines;
}

json Hub::GameOverBody(const Guid& match, const MatchResult& result) const {
  return {{"MatchId", GuidText(match)},         {"Winner", result.winner},
          {"WinReason", result.reason},         {"Player1Score", result.score1},
          {"Player2Score", result.score2},      {"Player1Rating", result.rating1},
          {"Player2Rating", result.rating2},    {"Player1RatingDelta", result.delta1},
          {"Player2RatingDelta", result.delta2}};
}

// Takes a player back into the match and sends its whole state. It also serves one who was not
// marked away, such as a player who logs in on a second device.
void Hub::PlayerBack(const MatchPtr& match, int32_t player, Peer& peer) {
  const auto index = static_cast<std::size_t>(player - 1);
  const bool wasAway = match->away[index];
  match->away[index] = false;
  // Raised along with the cancel, so that a grace handler already queued does not end the match of
  // a player who has just come back.
  ++match->graceGeneration[index];
  match->grace[index].cancel();
  // A pause belongs to the turn of the player to move, so the other one's return must not restart
  // the clock.
  if (match->game.NextPlayer() == player && match->pausedLeft) {
    const auto left = *match->pausedLeft;
    match->pausedLeft.reset();
    ArmClock(match, left);
  }
  const Game& game = match->game;
  // The time left belongs to whoever is to move, possibly the opponent. It can be below zero if
  // the clock ran out a moment ago, and is sent as 0 then.
  const auto left = match->pausedLeft ? *match->pausedLeft : match->turnDeadline - Clock::now();
  peer.Send(Envelope("MatchResumed", std::nullopt,
                     {{"Match", MatchCreatedBody(*match, player)},
                      {"Lines", LinesBody(*match)},
                      {"NextMovementPlayer", game.NextPlayer()},
                      {"Score1", game.Score1()},
                      {"Score2", game.Score2()},
                      {"MoveNumber", game.LinesDrawn()},
                      {"TurnSecondsLeft", std::max(0.0, Seconds(left))},
                      {"OpponentAway", match->away[1 - index]}}));
  // The opponent hears of a return only if an absence was noted before.
  if (wasAway) {
    SendTo(match->players[1 - index].id,
           Envelope("OpponentBack", std::nullopt, {{"MatchId", GuidText(match->id)}}));
  }
}

// Ends a match. Winner 0 is a draw; reason 1 is a full board, 2 an absence past the grace time, 3
// a resignation and 4 the move clock. The caller must hold its own pointer: the tables' entries
// are erased here, and match is still used afterwards.
void Hub::Finish(const MatchPtr& match, int32_t winner, int32_t reason,
                 const std::shared_ptr<Peer>& asker, const std::optional<int64_t>& id) {
  // Set first, and all three timers stopped, so that nothing else can end or change the match
  // while the result is being stored.
  match->ending = true;
  ++match->clockGeneration;
  match->clock.cancel();
  for (std::size_t k = 0; k < 2; ++k) {
    ++match->graceGeneration[k];
    match->grace[k].cancel();
  }
  MatchResult result;
  try {
    const auto stored = _storage.FinishMatch(match->id, winner, reason, match->game.Score1(),
                                             match->game.Score2(), UnixNow(), _coordination.Self());
    if (!stored) return Disown(match);
    // The messages are built from what storage returned, which also holds the ratings and their
    // changes.
    result = *stored;
  } catch (const StorageError& error) {
    // The result is not lost: it is stored again a second later, until the database takes it.
    Log(std::string("storing a result failed, trying again: ") + error.what());
    auto retry = std::make_shared<boost::asio::steady_timer>(_io, std::chrono::seconds(1));
    // The handler holds the timer and the match, so both live until it runs. The retry drops the
    // asker and the id, so GameOver then goes out without a request id.
    retry->async_wait([this, match, winner, reason, retry](const boost::system::error_code& e) {
      if (!e) Finish(match, winner, reason, nullptr, std::nullopt);
    });
    return;
  }
  const json body = GameOverBody(match->id, result);
  Log("match " + GuidText(match->id) + " over: winner " + std::to_string(result.winner) +
      ", reason " + std::to_string(result.reason) + ", " + std::to_string(result.score1) + "-" +
      std::to_string(result.score2));
  for (const auto& player : match->players) {
    const auto peer = PeerOf(player.id);
    if (!peer) continue;
    peer->Send(Envelope("GameOver", peer == asker ? id : std::nullopt, body));
    // GameOver has gone through the remote connection by now, so the player's instance can be told
    // to let go of the match and the entry removed.
    if (const auto remote = RemoteOf(player.id)) {
      TellInstance(
          remote->Instance(),
          {{"Kind", "Left"}, {"User", GuidText(player.id)}, {"Match", GuidText(match->id)}});
      _remote.erase(player.id);
    }
  }
  for (const auto& player : match->players) {
    // Compared first, so that an entry which points to another match is left in place.
    if (const auto it = _matchOf.find(player.id); it != _matchOf.end() && it->second == match) {
      _matchOf.erase(it);
    }
  }
  _matches.erase(match->id);
  _finished[match->id] = {match->players[0].id, match->players[1].id};
  // Kept in order of ending beside the table, because the table itself does not tell which entry
  // is the oldest.
  _finishedOrder.push_back(match->id);
  if (_finishedOrder.size() > kFinishedKept) {
    _finished.erase(_finishedOrder.front());
    _finishedOrder.pop_front();
  }
}

// The periodic round: old attempt counts are pruned, a changed player count is sent out, and the
// timer is set for the next round.
void Hub::PushOnlineUsers() {
  const auto now = Clock::now();
  _nameFailures.Prune(now);
  _addressAttempts.Prune(now);
  _tokenFailures.Prune(now);
  if (const auto count = _coordination.OnlineCount(_online.size()); count != _onlinePushed) {
    _onlinePushed = count;
    const std::string message = Envelope("OnlineUsers", std::nullopt, {{"Count", _onlinePushed}});
    for (const auto& [user, peer] : _online) {
      // Players in a match, here or elsewhere, are not sent the count; they can still ask for it
      // with a request.
      if (!_matchOf.contains(user) && !_elsewhere.contains(user)) peer->Send(message);
    }
  }
  Watch();
  _housekeeping.expires_after(_settings.onlineUsersEvery);
  _housekeeping.async_wait([this](const boost::system::error_code& error) {
    // Drain cancels the timer, which arrives here as an error and ends the rounds.
    if (!error) PushOnlineUsers();
  });
}

// Names the first trouble found. Draining comes before the checks of the database and Redis, so it
// is reported whatever their state.
std::string_view Hub::Health() {
  if (_draining) return "draining";
  if (!_storage.Reachable()) return "database";
  return _coordination.Reachable() ? "ok" : "redis";
}

// Hands the matches over before a shutdown and sends the players away to reconnect. A second call
// does nothing.
void Hub::Drain() {
  if (_draining) return;
  // Set before any connection closes: from here on searches are refused, and a player who drops
  // out starts no grace time.
  _draining = true;
  _housekeeping.cancel();
  Log("draining: " + std::to_string(_online.size()) + " players told to reconnect");
  // The matches run here are given up, for the instances their players reconnect to; the
  // instances that hold a player of one take it over at once.
  try {
    _storage.ReleaseMatches(_coordination.Self());
  } catch (const StorageError& error) {
    Log(std::string("giving the matches up failed (they are taken over once this instance is "
                    "gone): ") +
        error.what());
  }
  // Sent after the release above, so that an instance which acts on the news at once can find the
  // match free.
  for (const auto& [user, remote] : _remote) {
    const auto it = _matchOf.find(user);
    if (it == _matchOf.end()) continue;
    TellInstance(
        remote->Instance(),
        {{"Kind", "Released"}, {"User", GuidText(user)}, {"Match", GuidText(it->second->id)}});
  }
  _remote.clear();
  const std::string message =
      Envelope("Reconnect", std::nullopt,
               {{"Reason", "draining"}, {"Message", "The server is restarting. Reconnecting…"}});
  // A copy, because closing a connection can lead to Detach, which erases from the table.
  const auto online = _online;
  for (const auto& [user, peer] : online) {
    peer->Send(message);
    peer->Close();
  }
  // The matches are no longer run here, so none of their timers may still declare a loser.
  for (auto& [id, match] : _matches) {
    ++match->clockGeneration;
    match->clock.cancel();
    for (std::size_t k = 0; k < 2; ++k) {
      ++match->graceGeneration[k];
      match->grace[k].cancel();
    }
  }
}

// A connection at this instance comes before a remote one. Null means that the player cannot be
// reached through either.
std::shared_ptr<Peer> Hub::PeerOf(const Guid& user) const {
  if (const auto it = _online.find(user); it != _online.end()) return it->second;
  return RemoteOf(user);
}

// A message to a player who is not connected is dropped; in a match they catch up from
// MatchResumed when they return.
void Hub::SendTo(const Guid& user, const std::string& message) const {
  if (const auto peer = PeerOf(user)) peer->Send(message);
}

json Hub::UserBody(const Player& player) const {
  return {{"UserId", GuidText(player.id)},
          {"UserName", player.name},
          {"Rating", player.rating},
          {"Ranking", player.ranking ? json(*player.ranking) : json(nullptr)}};
}

// The two players get the same body except for You, which tells each of them their own number.
json Hub::MatchCreatedBody(const Match& match, int32_t you) const {
  return {{"MatchId", GuidText(match.id)},
          {"PlayerOne", UserBody(match.players[0])},
          {"PlayerTwo", UserBody(match.players[1])},
          {"BoardSize", match.game.Size()},
          {"You", you},
          {"MoveClockSeconds", Seconds(_settings.moveClock)}};
}

// Uses the next player and the scores kept with the move, not the current ones, so a repeated
// answer says the same as the first. The move number must be that of a line already drawn.
json Hub::UpdateBody(const Match& match, std::size_t moveNumber) const {
  const Update& update = match.updates[moveNumber];
  return {{"LastMovement",
           {{"MatchId", GuidText(match.id)},
            {"Player", update.line.player},
            {"StartPoint", update.line.startPoint},
            {"EndPoint", update.line.endPoint}}},
          {"LastMovementPlayer", update.line.player},
          {"NextMovementPlayer", update.next},
          {"Score1", update.score1},
          {"Score2", update.score2},
          {"MoveNumber", moveNumber},
          {"Boxes", update.boxes}};
}

}  // namespace Tessellon::Server
