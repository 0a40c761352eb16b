#pragma once
// The server's logic: accounts and sessions, the search, the matches in play with their clocks,
// results and ratings. Everything runs on the one thread of the io_context; only the password
// hashes are made on a pool of their own, and their results come back to that thread.
//
// Several instances may share one database and one coordination (Redis): a match in play is
// run by one instance, its owner in the database. A player whose connection another instance
// holds is a RemotePeer here; that instance forwards their requests to the owner and hands them
// what the owner sends (hub_cluster.cpp). An instance that stops gives its matches up, and one
// that is lost has its matches taken over by an instance holding one of their players.
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "coordination.h"
#include "game.h"
#include "peer.h"
#include "protocol.h"
#include "rate_limit.h"
#include "settings.h"
#include "storage.h"

namespace Tessellon::Server {

struct GuidHash {
  std::size_t operator()(const Guid& guid) const noexcept;
};

// A player as a match shows them.
struct Player {
  Guid id;
  std::string name;
  int32_t rating = 0;
  std::optional<int32_t> ranking;
};

class RemotePeer;

class Hub {
 public:
  Hub(boost::asio::io_context& io, Storage& storage, Coordination& coordination, Settings settings);
  ~Hub();
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  void OnMessage(const std::shared_ptr<Peer>& peer, std::string_view text);
  void OnClose(const std::shared_ptr<Peer>& peer);
  // Text frames only: a binary one gets bad_message.
  void OnBinary(const std::shared_ptr<Peer>& peer);

  // For /health: "ok" while the database and the coordination answer and the server takes
  // players, else "draining", "database" or "redis".
  std::string_view Health();
  // Stops making matches, tells every client to reconnect elsewhere and closes them.
  void Drain();

  // The players connected to this instance.
  std::size_t OnlineCount() const noexcept { return _online.size(); }
  std::size_t MatchesInPlay() const noexcept { return _matches.size(); }

 private:
  struct Update {
    DrawnLine line;
    int32_t next = 0;
    int32_t score1 = 0;
    int32_t score2 = 0;
    std::vector<int32_t> boxes;
  };
  struct Match {
    Match(boost::asio::io_context& io, int32_t boardSize)
        : game(boardSize),
          clock(io),
          grace{boost::asio::steady_timer(io), boost::asio::steady_timer(io)} {}
    Guid id;
    Game game;
    std::array<Player, 2> players;
    std::vector<Update> updates;  // one a line drawn
    boost::asio::steady_timer clock;
    Clock::time_point turnDeadline;
    std::optional<Clock::duration> pausedLeft;  // the clock of a player to move who is away
    int clockGeneration = 0;
    std::array<bool, 2> away{false, false};
    std::array<boost::asio::steady_timer, 2> grace;
    std::array<int, 2> graceGeneration{0, 0};
    bool ending = false;  // the result is being stored
  };
  using MatchPtr = std::shared_ptr<Match>;

  void Handle(const std::shared_ptr<Peer>& peer, const Request& request, std::string_view text);
  void Hello(Peer& peer, const Request& request);
  void Register(const std::shared_ptr<Peer>& peer, const Request& request);
  void LogIn(const std::shared_ptr<Peer>& peer, const Request& request);
  void LogInWithToken(const std::shared_ptr<Peer>& peer, const Request& request);
  void LogOut(const std::shared_ptr<Peer>& peer, const Request& request);
  void Search(const std::shared_ptr<Peer>& peer, const Request& request);
  void Cancel(Peer& peer, const Request& request);
  void Move(Peer& peer, const Request& request, std::string_view text);
  void Resign(Peer& peer, const Request& request);

  // Whether a log-in from the peer's address may be tried now (and counts it).
  bool AddressAllows(Peer& peer, const std::optional<int64_t>& id);
  // Logs the peer in. With a session (a token log-in) it answers with that token; without one
  // it makes a new session, remembered for long or not.
  void Accept(const std::shared_ptr<Peer>& peer, const UserRecord& user, bool remember,
              std::optional<std::pair<std::string, int64_t>> session,
              const std::optional<int64_t>& id);
  void Detach(const std::shared_ptr<Peer>& peer);
  void LeaveQueue(const Guid& user);
  void Searched(const Guid& user, int generation, int32_t boardSize,
                const std::optional<int64_t>& id, bool reached,
                const std::optional<SearchPair>& pair);
  void Paired(const SearchPair& pair, int32_t boardSize);
  // Queues a searcher again (one of a pair that could not be played).
  void Requeue(const Searcher& searcher, int32_t boardSize);
  void StartMatch(const Searcher& one, const Searcher& two, int32_t boardSize);
  // The match in play of a player who logs in here, from the database: run here (restored from
  // its lines, taken over when its owner is gone), or run by another instance that is told
  // the player is here (none returned then).
  MatchPtr ResolveMatch(const Guid& user);
  MatchPtr RestoreMatch(const StoredMatch& stored, const Guid& user);
  // Fills the match with its stored players and lines; false when a stored line breaks the rules.
  bool Replay(Match& match, const StoredMatch& stored);
  // MatchResumed and GameOver of the player's match that finished within the grace, if any.
  void ShowFinished(Peer& peer, const Guid& user);
  // The match of the sender, or an error sent; the player's number in `player`.
  MatchPtr MatchFor(Peer& peer, const Request& request, int32_t& player);

  void StartClock(const MatchPtr& match);
  void ArmClock(const MatchPtr& match, Clock::duration left);
  void PauseClock(const MatchPtr& match);
  void PlayerAway(const MatchPtr& match, int32_t player);
  void PlayerBack(const MatchPtr& match, int32_t player, Peer& peer);
  void Finish(const MatchPtr& match, int32_t winner, int32_t reason,
              const std::shared_ptr<Peer>& asker, const std::optional<int64_t>& id);
  void PushOnlineUsers();

  // hub_cluster.cpp: the messages between instances.
  void OnInstanceMessage(const std::string& text);
  // Sends a player's request to the owner of their match (kept until it is answered).
  void Forward(const Guid& user, std::string request, const std::optional<int64_t>& id);
  // A player connected here whose match record says another owner now, or none: the match is
  // taken over or followed to its owner, and an unanswered request goes again.
  void Follow(const Guid& user);
  void Rejoin(const Guid& user, const std::string& pending, const std::optional<int64_t>& id,
              const Guid& lastMatch);
  void OnRemoteRequest(const Guid& user, const std::string& from, const std::string& text);
  void OnAttach(const Guid& user, const std::string& from);
  void OnDetach(const Guid& user, const std::string& from);
  void OnDeliver(const Guid& user, const std::string& text);
  void OnJoined(const Guid& user, const Guid& match, const std::string& owner);
  void OnLeft(const Guid& user, const Guid& match);
  void OnKick(const Guid& user);
  void OnNotOwner(const Guid& user);
  // The instances that run changed: matches whose owner is gone are taken over; players held by
  // a gone instance are away.
  void Watch();
  // The coordination lost its data: the searches of this instance are queued again, and the
  // owners of this instance's players' matches told again where they are.
  void Restored();
  // This instance no longer owns the match (another took it over): it forgets it, and its
  // players here follow it to its owner.
  void Disown(const MatchPtr& match);
  std::shared_ptr<RemotePeer> RemoteOf(const Guid& user) const;
  void TellInstance(const std::string& instance, nlohmann::json message);
  void Forget(const MatchPtr& match);

  std::shared_ptr<Peer> PeerOf(const Guid& user) const;
  void SendTo(const Guid& user, const std::string& message) const;
  Player PlayerRecord(const Guid& user);
  nlohmann::json MatchCreatedBody(const Match& match, int32_t you) const;
  nlohmann::json UpdateBody(const Match& match, std::size_t moveNumber) const;
  nlohmann::json LinesBody(const Match& match) const;
  nlohmann::json GameOverBody(const Guid& match, const MatchResult& result) const;
  nlohmann::json UserBody(const Player& player) const;

  boost::asio::io_context& _io;
  Storage& _storage;
  Coordination& _coordination;
  Settings _settings;
  boost::asio::thread_pool _hashing;
  std::string _dummyHash;  // verified against for unknown names, so they take as long
  bool _draining = false;

  std::unordered_map<Guid, std::shared_ptr<Peer>, GuidHash> _online;
  std::unordered_map<Guid, MatchPtr, GuidHash> _matchOf;
  std::unordered_map<Guid, MatchPtr, GuidHash> _matches;
  std::unordered_map<Guid, std::array<Guid, 2>, GuidHash> _finished;
  std::deque<Guid> _finishedOrder;
  struct SearchState {
    int32_t boardSize = 0;
    int generation = 0;
  };
  std::unordered_map<Guid, SearchState, GuidHash> _searching;  // players of this instance
  int _searchGeneration = 0;
  // Players of matches run here whose connections other instances hold.
  std::unordered_map<Guid, std::shared_ptr<RemotePeer>, GuidHash> _remote;
  // Players connected here whose matches other instances run, with the request forwarded to
  // the owner and not yet answered (sent again if the owner is lost).
  struct Elsewhere {
    Guid match;
    std::string owner;
    std::string pending;
    std::optional<int64_t> pendingId;
  };
  std::unordered_map<Guid, Elsewhere, GuidHash> _elsewhere;

  WindowLimit _nameFailures;
  WindowLimit _addressAttempts;
  WindowLimit _tokenFailures;
  boost::asio::steady_timer _housekeeping;
  std::size_t _onlinePushed = 0;
};

}  // namespace Tessellon::Server
