// tessellon-load: N bot players over loopback, each playing whole matches against the others
// through a server, measuring what a player feels: the time from a move sent to the opponent's
// MatchUpdated, and whether every move arrives exactly once. Bounded in count (matches per bot)
// and in time (--max-seconds). By default it starts the tessellon-server beside it on a fresh
// data folder and also reports the server's memory per connection.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// main fills this from the command line, with a chosen name prefix and the port of a server it
// starts itself, before the bots get a const reference; it stays unchanged while their threads
// read it.
struct Options {
  int bots = 100;
  int matches = 2;  // per bot
  int boardSize = 4;
  int thinkMs = 200;  // a bot waits up to this (random) before each of its lines
  int maxSeconds = 120;
  int threads = 2;
  std::string server;                 // the server executable to start; none with --port
  std::vector<unsigned short> ports;  // servers (or HAProxies) already listening; bots alternate
  std::string names;                  // the start of every bot's account name
  std::string killPidFile;            // the instance to kill (SIGKILL) under load
  int killAfter = 20;                 // seconds into the play
};

// One instance is shared by every bot on all client threads. The plain fields are read and written
// under the mutex; the atomics are polled by main or bumped by bots without it.
struct Stats {
  std::mutex mutex;
  std::vector<double> latenciesMs;
  std::map<std::pair<std::string, int>, Clock::time_point> sent;  // (match, move) -> when
  long moves = 0;
  long lost = 0;
  long doubled = 0;
  long errors = 0;
  long gamesOver = 0;
  long mismatched = 0;  // a final board the two players saw differently
  long anomalies = 0;   // lines out of order, told on the standard error
  long otherEnds = 0;   // matches (seen by a bot) that did not end by the score
  // An entry lives between the two GameOver messages of a match: the first player to hear stores
  // its score, the second compares and removes it.
  std::map<std::string, std::string> finals;  // match -> the first player's final scores
  std::atomic<int> connected{0};
  std::atomic<int> loggedIn{0};
  std::atomic<int> inMatch{0};
  std::atomic<int> peakInMatch{0};
  std::atomic<int> finishedBots{0};
  // The kill of an instance: when, the bots whose connection it took (and of them, those in a
  // match), the time from the kill to the first new line of each such match, lines resent.
  std::optional<Clock::time_point> killedAt;
  // Bots whose connection went after killedAt was set; an earlier loss counts as an error instead.
  long reconnected = 0;
  std::set<std::string> hitMatches;
  std::map<std::string, double> movedAgainMs;  // match -> first new line after the kill
  long resent = 0;
  long notBack = 0;  // bots that never logged in again
};

// One player: connects (again, after a lost connection, to the same address), logs in (with
// its token after the first time), searches and plays; after a lost connection it takes its
// match back from MatchResumed and sends again the line that had no answer, with its number.
class Bot : public std::enable_shared_from_this<Bot> {
 public:
  using Stream = websocket::stream<beast::tcp_stream>;

  // A bot's socket and timers belong to one io_context, which a single thread runs. Its handlers
  // therefore never overlap and its members need no lock; other threads must post their calls to
  // that context.
  Bot(asio::io_context& io, Stats& stats, const Options& options, int number, unsigned seed)
      : _io(io),
        _stats(stats),
        _options(options),
        _number(number),
        _random(seed),
        _think(io),
        _retry(io) {}

  // The callback may be empty and runs at the first login alone, not after a reconnection.
  void Start(std::function<void()> onLoggedIn) {
    _onLoggedIn = std::move(onLoggedIn);
    Connect();
  }
  // The flag outlives the connection: if it drops before a match is found, the next LoggedIn sees
  // the flag and searches again.
  void Search() {
    _searching = true;
    Send("Search", {{"BoardSize", _options.boardSize}});
  }
  // The flag is set first, so the errors that the cancelled timers and the closed socket deliver
  // to their handlers do not lead to another connection.
  void Stop() {
    _stopping = true;
    _think.cancel();
    _retry.cancel();
    if (_ws) {
      beast::error_code ignored;
      beast::get_lowest_layer(*_ws).socket().close(ignored);
    }
  }
  // Whether the bot lost its connection and has not logged in again.
  bool Away() const { return _away; }

 private:
  // Opens a fresh stream and takes it through TCP connect, WebSocket handshake and Hello. The
  // pending handlers hold shared pointers to the bot and the stream, which keep both alive until
  // they have run.
  void Connect() {
    if (_stopping) return;
    auto self = shared_from_this();
    auto ws = std::make_shared<Stream>(_io);
    _ws = ws;
    // Handlers remember the generation they were started under and return if it has moved on. If a
    // read of generation 3 fails, Lost makes it 4, and a late write handler of 3 then leaves the
    // new connection's state alone.
    const int generation = ++_generation;
    // Messages queued for the old connection are dropped. A line without an answer survives in
    // _inFlight and is queued again by OnResumed.
    _out.clear();
    _writing = false;
    _connected = false;
    // The bot number picks the port, so it is the same at each reconnection: with two ports, bot 5
    // takes the second, index 1.
    const unsigned short port =
        _options.ports[static_cast<std::size_t>(_number) % _options.ports.size()];
    // One 10 second limit covers both the connect and the handshake. It is lifted once the
    // handshake is done, or a quiet spell in a match would end the connection.
    beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(10));
    beast::get_lowest_layer(*ws).async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
        [self, ws, generation](beast::error_code error) {
          if (generation != self->_generation) return;
          if (error) return self->Lost("connect: " + error.message());
          // Without this, Nagle's algorithm could hold back small messages and add its delay to
          // the latencies measured here.
          beast::get_lowest_layer(*ws).socket().set_option(tcp::no_delay(true));
          ws->async_handshake("127.0.0.1", "/play", [self, ws, generation](beast::error_code e) {
            if (generation != self->_generation) return;
            if (e) return self->Lost("handshake: " + e.message());
            beast::get_lowest_layer(*ws).expires_never();
            if (!self->_everConnected) self->_stats.connected++;
            self->_everConnected = true;
            // This must be set before Hello is sent, because SendText merely queues a message
            // while the flag is false.
            self->_connected = true;
            self->Read(ws, generation);
            self->Send("Hello", {{"Version", 1}, {"Client", "tessellon-load"}});
          });
        });
  }

  // The connection is gone: after a short random pause, connect again (bounded in count).
  void Lost(const std::string& why) {
    // Called by the connect, handshake and read handlers when they fail. Raising the generation
    // makes other handlers of the same connection return, so one loss is handled once.
    if (_stopping) return;
    ++_generation;
    _connected = false;
    _out.clear();
    _writing = false;
    if (_ws) {
      beast::error_code ignored;
      beast::get_lowest_layer(*_ws).socket().close(ignored);
    }
    // True at the first loss after a login. Further failed attempts find _away already set, so
    // they neither count the bot again nor overwrite whether it was in a match.
    if (!_away && _loggedIn) {
      _away = true;
      _awayInMatch = !_match.empty();
      std::lock_guard lock(_stats.mutex);
      if (_stats.killedAt) {
        _stats.reconnected++;
        if (_awayInMatch) _stats.hitMatches.insert(_match);
      } else if (++_stats.errors <= 5) {
        std::cerr << "bot " << _number << ": connection lost before any kill: " << why << "\n";
      }
      // A line without its answer is not measured: its time is the failover's.
      if (_inFlight) _stats.sent.erase({_match, _inFlight->number});
    }
    // A bot that has not logged in yet is not retried: it counts as an error, and main's wait for
    // all logins then lasts until the deadline.
    if (!_loggedIn && !_away) {
      // Never logged in: a failure of the first connection.
      Fail(why);
      return;
    }
    // The count goes back to 0 at each LoggedIn, so the limit is on failures in a row.
    if (++_attempts > 100) {
      Fail("gave up connecting again: " + why);
      return;
    }
    // The upper bound grows by 100 ms an attempt: 50 to 100 ms for the first, 50 to 2000 ms from
    // the twentieth on. The random spread keeps bots that lost the same server from returning all
    // at once.
    _retry.expires_after(std::chrono::milliseconds(
        std::uniform_int_distribution<int>(50, std::min(2000, 100 * _attempts))(_random)));
    auto self = shared_from_this();
    _retry.async_wait([self](beast::error_code error) {
      if (!error) self->Connect();
    });
  }

  // Errors are all counted but printed just while the shared count is at most 5, so a mass failure
  // does not flood the terminal. A count above 0 makes the exit status 1.
  void Fail(const std::string& why) {
    std::lock_guard lock(_stats.mutex);
    if (++_stats.errors <= 5) std::cerr << "bot " << _number << ": " << why << "\n";
  }

  // The id keeps rising across connections. An update that carries an id is taken by OnUpdate as
  // the answer to this bot's own line.
  void Send(const std::string& type, const json& body) {
    SendText(json{{"type", type}, {"id", ++_id}, {"body", body}}.dump());
  }
  // A WebSocket stream allows one write at a time, so a message that arrives during a write waits
  // in the queue and the write handler sends it.
  void SendText(std::string text) {
    _out.push_back(std::move(text));
    if (_connected && !_writing) Write();
  }
  void Write() {
    if (_out.empty()) return;
    _writing = true;
    auto self = shared_from_this();
    auto ws = _ws;
    const int generation = _generation;
    // The buffer refers to the string at the front of the queue without copying it. Adding to the
    // back of a deque leaves that string in place, and pop_front waits for the handler.
    ws->async_write(asio::buffer(_out.front()),
                    [self, ws, generation](beast::error_code error, std::size_t) {
                      // A late handler must not clear _writing, which by now may describe a write
                      // on the newer connection.
                      if (generation != self->_generation) return;
                      self->_writing = false;
                      // A failed write does not start the reconnection; that is left to the read
                      // handler, which calls Lost.
                      if (error) return;
                      self->_out.pop_front();
                      if (!self->_out.empty()) self->Write();
                    });
  }
  // Handles one message at a time: the next read starts after On has returned, so messages are
  // applied in the order they arrive.
  void Read(const std::shared_ptr<Stream>& ws, int generation) {
    auto self = shared_from_this();
    ws->async_read(_buffer, [self, ws, generation](beast::error_code error, std::size_t) {
      if (generation != self->_generation) return;
      if (error) return self->Lost("read: " + error.message());
      const json message =
          json::parse(beast::buffers_to_string(self->_buffer.data()), nullptr, false);
      self->_buffer.clear();
      self->On(message);
      if (generation == self->_generation) self->Read(ws, generation);
    });
  }

  // The usual path is Welcome, Register, LoggedIn, a Search posted by main, MatchCreated, updates,
  // then GameOver and the next Search. After a lost connection, Welcome leads to LogInWithToken,
  // and MatchResumed restores the match.
  void On(const json& message) {
    const std::string type = message.value("type", "");
    const json& body = message.contains("body") ? message["body"] : json::object();
    if (type == "Welcome") {
      // No token yet means this account has not been registered by this run; from the first
      // LoggedIn on there is one to use.
      if (_token.empty()) {
        Send("Register", {{"UserName", _options.names + std::to_string(_number)},
                          {"Password", "load-test-password"}});
      } else {
        Send("LogInWithToken", {{"Token", _token}});
      }
    } else if (type == "LoggedIn") {
      _token = body.value("Token", "");
      _attempts = 0;
      if (!_loggedIn) {
        _loggedIn = true;
        _stats.loggedIn++;
        if (_onLoggedIn) _onLoggedIn();
      } else if (_away) {
        // Cleared before anything is sent on, since MaybeMove does nothing while the bot is away.
        _away = false;
        // No match in play that comes back: a search lost with the connection goes again.
        if (_match.empty() && _searching) Search();
      }
    } else if (type == "MatchCreated") {
      _searching = false;
      _match = body["MatchId"];
      _me = body["You"];
      // Player 1 draws the first line, so the MaybeMove below acts just for the bot whose number
      // is 1.
      _next = 1;
      _lines = 0;
      _drawn.clear();
      _seen.clear();
      _lastSeen = -1;
      _inFlight.reset();
      _waiting = false;
      const int now = ++_stats.inMatch;
      // Raises the peak without a lock: a failed exchange reloads peak, and the loop ends once
      // this thread has stored its value or another has stored one at least as high. Both players
      // count, so the report halves it.
      int peak = _stats.peakInMatch.load();
      while (now > peak && !_stats.peakInMatch.compare_exchange_weak(peak, now)) {
      }
      MaybeMove();
    } else if (type == "MatchResumed") {
      OnResumed(body);
    } else if (type == "MatchUpdated") {
      OnUpdate(message, body);
    } else if (type == "GameOver") {
      // The match is cleared below, so a second GameOver for it stops here and cannot lower
      // inMatch twice.
      if (_match.empty() || body.value("MatchId", "") != _match) return;
      // A match that ends also counts as moving again, so one whose end arrives before any new
      // line is not reported as stuck.
      NoteMovedAgain();
      _stats.inMatch--;
      // A board of n x n dots has n(n-1) lines in each direction: 24 for n = 4. A match won by the
      // score with 22 lines seen adds 2 to the lost ones.
      const int total = 2 * _options.boardSize * (_options.boardSize - 1);
      {
        std::lock_guard lock(_stats.mutex);
        _stats.gamesOver++;
        if (body["WinReason"] == 1 && _lines != total) _stats.lost += total - _lines;
        // Bots play every line in time: another end (a grace or a clock run out) is a fault.
        if (body["WinReason"] != 1 && ++_stats.otherEnds <= 5)
          std::cerr << "bot " << _number << ": match " << _match << " ended by reason "
                    << body["WinReason"] << " after " << _lines << " lines\n";
        const std::string final = std::to_string(body["Player1Score"].get<int>()) + "-" +
                                  std::to_string(body["Player2Score"].get<int>());
        auto [it, fresh] = _stats.finals.emplace(_match, final);
        if (!fresh) {
          if (it->second != final) _stats.mismatched++;
          _stats.finals.erase(it);
        }
      }
      // An empty _match means no match in play; the checks in MaybeMove, Move and Lost rely on it.
      _match.clear();
      _inFlight.reset();
      _think.cancel();
      if (++_played < _options.matches) {
        Search();
      } else {
        _stats.finishedBots++;
      }
    } else if (type == "Error") {
      Fail("error " + body.value("Code", std::string()) + " " + message.dump());
    }
  }

  // The match again after a lost connection: every line seen before must still be there, the
  // line in flight was drawn or is sent again.
  void OnResumed(const json& body) {
    // The server's list of lines replaces the bot's own, after being checked against what the bot
    // saw before the loss.
    const json& match = body["Match"];
    const std::string id = match["MatchId"];
    const json& lines = body["Lines"];
    if (id != _match) {
      // A match that ended while away (shown with its GameOver next), or one this bot does not
      // know: taken as it stands.
      if (_match.empty()) {
        _match = id;
        _me = match["You"];
        _stats.inMatch++;
      }
    }
    {
      // If the last line seen was 9, ten lines must come back; a list of 8 counts 2 as lost. The
      // lines present in both lists are then compared in order, end points included.
      std::lock_guard lock(_stats.mutex);
      if (static_cast<int>(lines.size()) < _lastSeen + 1)
        _stats.lost += _lastSeen + 1 - static_cast<long>(lines.size());
      for (std::size_t k = 0; k < _seen.size() && k < lines.size(); ++k) {
        if (lines[k]["StartPoint"] != _seen[k].first || lines[k]["EndPoint"] != _seen[k].second)
          _stats.mismatched++;
      }
    }
    _drawn.clear();
    _seen.clear();
    for (const json& line : lines) {
      const int a = line["StartPoint"], b = line["EndPoint"];
      // Stored with the lower dot first, the form Move looks up, because a line's end points may
      // come in either order. _seen keeps them as received for the comparison at a later resume.
      _drawn.insert({std::min(a, b), std::max(a, b)});
      _seen.push_back({a, b});
    }
    _lines = static_cast<int>(lines.size());
    _lastSeen = _lines - 1;
    _next = body["NextMovementPlayer"];
    // The first line number that is new since the resume; OnUpdate uses it to tell when the match
    // moves again.
    _resumedAt = _lines;
    _think.cancel();
    _waiting = false;
    if (_inFlight) {
      if (_inFlight->number < _lines) {
        _inFlight.reset();  // drawn before the connection went; its answer was lost
      } else {
        // Not drawn: the same line with the same number again.
        _waiting = true;
        {
          std::lock_guard lock(_stats.mutex);
          _stats.resent++;
        }
        // The stored text goes out unchanged, so if the line was drawn after all, the server can
        // recognise its number and answer with Repeated.
        SendText(_inFlight->text);
      }
    }
    MaybeMove();
  }

  // The first new line of a match after the kill took its connection.
  void NoteMovedAgain() {
    // Runs once for each loss, as the flag is cleared at once. If both players lost their
    // connection, both report the match and the longer time is kept.
    if (!_awayInMatch || _match.empty()) return;
    _awayInMatch = false;
    std::lock_guard lock(_stats.mutex);
    // Losses before the kill are not timed, as there is no moment to measure from.
    if (!_stats.killedAt) return;
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - *_stats.killedAt).count();
    auto [it, fresh] = _stats.movedAgainMs.emplace(_match, ms);
    if (!fresh) it->second = std::max(it->second, ms);
  }

  // Applies one line to the bot's board after checking its number, then lets the bot move if the
  // server says it is its turn.
  void OnUpdate(const json& message, const json& body) {
    const int number = body["MoveNumber"];
    const bool mine = message.contains("id");
    if (body.value("Repeated", false)) {
      // The answer to a line sent again that the server had drawn already.
      if (_inFlight && _inFlight->number == number) _inFlight.reset();
      _waiting = false;
      MaybeMove();
      return;
    }
    if (!mine) {
      // The opponent's line: measure from its sending.
      std::lock_guard lock(_stats.mutex);
      // No entry is found when the sender lost its connection with the line unanswered, since Lost
      // removed it; such a line gives no latency.
      const auto it = _stats.sent.find({_match, number});
      if (it != _stats.sent.end()) {
        _stats.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - it->second).count());
        _stats.sent.erase(it);
      }
    }
    {
      std::lock_guard lock(_stats.mutex);
      if (number <= _lastSeen || number > _lastSeen + 1) {
        // The first few are told, to find where they come from.
        if (++_stats.anomalies <= 5)
          std::cerr << "bot " << _number << ": match " << _match << " line " << number
                    << (mine ? " (the answer to its own)" : " (the opponent's)") << " after line "
                    << _lastSeen << "\n";
      }
      if (number <= _lastSeen) {
        _stats.doubled++;
        return;
      }
      if (number > _lastSeen + 1) _stats.lost += number - _lastSeen - 1;
      // Counted by the player who drew it, so a line seen by both bots is one move.
      if (mine) _stats.moves++;
    }
    if (mine && _inFlight && _inFlight->number == number) _inFlight.reset();
    if (_awayInMatch && number >= _resumedAt) NoteMovedAgain();
    _lastSeen = number;
    const auto& line = body["LastMovement"];
    const int a = line["StartPoint"], b = line["EndPoint"];
    _drawn.insert({std::min(a, b), std::max(a, b)});
    _seen.push_back({a, b});
    _lines = number + 1;
    // The server names the next player, so the bot needs no knowledge of boxes to know whether a
    // player draws again.
    _next = body["NextMovementPlayer"];
    _waiting = false;
    MaybeMove();
  }

  void MaybeMove() {
    // Starts at most one move: _waiting holds from the start of the pause until an update arrives,
    // and _inFlight covers a line still without its answer. It can therefore be called after any
    // event.
    if (_match.empty() || _next != _me || _waiting || _away || _inFlight) return;
    const int total = 2 * _options.boardSize * (_options.boardSize - 1);
    if (_lines >= total) return;
    _waiting = true;
    const int think =
        _options.thinkMs > 0 ? std::uniform_int_distribution<int>(0, _options.thinkMs)(_random) : 0;
    _think.expires_after(std::chrono::milliseconds(think));
    auto self = shared_from_this();
    _think.async_wait([self](beast::error_code error) {
      if (!error) self->Move();
    });
  }

  void Move() {
    // Checked again because cancelling a timer does not recall a handler that is already queued;
    // the match or the connection may have gone during the pause.
    if (_away || _match.empty()) {
      _waiting = false;
      return;
    }
    const int n = _options.boardSize;
    // Collects the open lines from each dot to its right and lower neighbours. With n = 4, dot 3
    // has no right neighbour and dot 12 none below, so no line is listed twice or leaves the
    // board.
    std::vector<std::pair<int, int>> free;
    for (int dot = 0; dot < n * n; ++dot) {
      if (dot % n != n - 1 && !_drawn.contains({dot, dot + 1})) free.push_back({dot, dot + 1});
      if (dot + n < n * n && !_drawn.contains({dot, dot + n})) free.push_back({dot, dot + n});
    }
    if (free.empty()) return;
    const auto [a, b] =
        free[std::uniform_int_distribution<std::size_t>(0, free.size() - 1)(_random)];
    {
      std::lock_guard lock(_stats.mutex);
      // Noted before the line is sent: the opponent may run on another thread and look the time up
      // as soon as its update arrives.
      _stats.sent[{_match, _lines}] = Clock::now();
    }
    const std::string text =
        json{{"type", "Move"},
             {"id", ++_id},
             {"body",
              {{"MatchId", _match}, {"MoveNumber", _lines}, {"StartPoint", a}, {"EndPoint", b}}}}
            .dump();
    _inFlight = InFlight{_lines, text};
    SendText(text);
  }

  // The last line sent that has no answer yet, kept as full text so that it can be sent again with
  // the same number and id.
  struct InFlight {
    int number = 0;
    std::string text;
  };

  asio::io_context& _io;
  std::shared_ptr<Stream> _ws;
  Stats& _stats;
  const Options& _options;
  int _number;
  // Each bot has its own generator, used on its own thread, so no lock is needed.
  std::mt19937 _random;
  asio::steady_timer _think;
  asio::steady_timer _retry;
  std::function<void()> _onLoggedIn;
  beast::flat_buffer _buffer;
  std::deque<std::string> _out;
  bool _writing = false;
  bool _connected = false;
  int _generation = 0;
  int _attempts = 0;
  bool _stopping = false;
  bool _everConnected = false;
  bool _loggedIn = false;
  bool _away = false;
  bool _awayInMatch = false;
  bool _searching = false;
  std::string _token;
  long _id = 0;
  std::string _match;
  int _me = 0, _next = 1, _lines = 0, _lastSeen = -1, _played = 0, _resumedAt = 0;
  bool _waiting = false;
  std::optional<InFlight> _inFlight;
  std::set<std::pair<int, int>> _drawn;
  std::vector<std::pair<int, int>> _seen;  // the lines in order
};

// Reads the resident size from a line such as "VmRSS:  12345 kB": stol skips the blanks and stops
// at the unit. Gives -1 when the process or the line is not there.
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Starts the server on a free port of 127.0.0.1 with costs and limits fit for a load run.
pid_t StartServer(const Options& options, const std::filesystem::path& folder,
                  unsigned short& port) {
  // The child's standard output goes into this pipe, as the server picks its own port (--port 0)
  // and tells it in its first line. main calls this before it starts any thread, which keeps the
  // fork simple.
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    const std::string data = folder.string();
    const std::string log = (folder / "server.log").string();
    freopen(log.c_str(), "w", stderr);
    execl(options.server.c_str(), options.server.c_str(), "--port", "0", "--data", data.c_str(),
          "--password-cost", "minimum", "--login-address-limit", "1000000", "--move-clock", "60",
          "--grace", "60", static_cast<char*>(nullptr));
    // Reached if execl fails. _exit skips the parent's exit handlers and buffers; the pipe then
    // closes without a line and the caller gets -1.
    _exit(127);
  }
  // The parent must close its copy of the writing end, or the read below would not see the end of
  // the pipe if the child died without a line.
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  const auto colon = line.rfind(':');
  const auto slash = line.find("/play");
  if (colon == std::string::npos || slash == std::string::npos) return -1;
  // The port is the text between the last colon and "/play": with the colon at 9 and the slash at
  // 15, the 5 characters from 10 on.
  port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1, slash - colon - 1)));
  return pid;
}

// SIGKILL to the tessellon-server whose pid the file holds; its pid, or -1 (said why).
pid_t KillInstance(const std::string& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  // Values of 1 or less are refused: to kill, 0 and negative numbers mean whole groups of
  // processes, and 1 is the init process.
  if (!(in >> pid) || pid <= 1) {
    std::cerr << "tessellon-load: no pid in " << pidFile << "\n";
    return -1;
  }
  // Only a server: a pid the system gave to another program since is left alone.
  std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline");
  std::string name;
  // The arguments in cmdline are separated by NUL, so this reads just the program's own name.
  std::getline(command, name, '\0');
  if (name.find("tessellon-server") == std::string::npos) {
    std::cerr << "tessellon-load: pid " << pid << " is not a tessellon-server\n";
    return -1;
  }
  if (kill(static_cast<pid_t>(pid), SIGKILL) != 0) {
    std::cerr << "tessellon-load: cannot kill pid " << pid << "\n";
    return -1;
  }
  return static_cast<pid_t>(pid);
}

// Takes a copy to sort, so the caller's order is kept. The position is rounded to the nearest: for
// 5 values, p = 0.5 gives 2.5, cut to index 2, the middle one. No values give 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Ends the program with status 2 on a value out of range, so callers can use the result without a
// check.
int Number(const char* text, int low, int high, const char* what) {
  const int value = std::atoi(text);
  if (value < low || value > high) {
    std::cerr << "tessellon-load: " << what << " must be from " << low << " to " << high << "\n";
    std::exit(2);
  }
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  options.server = (std::filesystem::path(argv[0]).parent_path() / "tessellon-server").string();
  for (int at = 1; at < argc; ++at) {
    const std::string option = argv[at];
    if (option == "--help") {
      std::cout
          << "Usage: tessellon-load [--bots N] [--matches M] [--board 4|5|6] [--think-ms T]\n"
             "         [--max-seconds S] [--threads K] [--port P[,P...] | --server PATH]\n"
             "         [--names PREFIX] [--kill-pid-file FILE [--kill-after S2]]\n"
             "N bots (even, up to 20000) play M matches each through one server: the one\n"
             "started from PATH (the tessellon-server beside this tool by default), or those\n"
             "already listening on 127.0.0.1:P (a server, or HAProxy in front of several; bots\n"
             "take the ports in turn). Stops after S seconds whatever is left. A bot whose\n"
             "connection is lost connects again, logs in with its token, takes its match back\n"
             "and sends again a line without an answer. With --kill-pid-file, the process whose\n"
             "pid that file holds (a tessellon-server) is killed with SIGKILL S2 seconds into\n"
             "the play (20), and the time until each of its matches moves again is reported.\n"
             "Account names are PREFIX (random by default) and the bot's number.\n";
      return 0;
    }
    if (at + 1 >= argc) {
      std::cerr << "tessellon-load: " << option << " needs a value\n";
      return 2;
    }
    // Every option other than --help takes a value, so the loop moves on two words at a time.
    const char* value = argv[++at];
    if (option == "--bots")
      options.bots = Number(value, 2, 20000, "--bots");
    else if (option == "--matches")
      options.matches = Number(value, 1, 1000, "--matches");
    else if (option == "--board")
      options.boardSize = Number(value, 4, 6, "--board");
    else if (option == "--think-ms")
      options.thinkMs = Number(value, 0, 60000, "--think-ms");
    else if (option == "--max-seconds")
      options.maxSeconds = Number(value, 1, 3600, "--max-seconds");
    else if (option == "--threads")
      options.threads = Number(value, 1, 64, "--threads");
    else if (option == "--port") {
      std::stringstream list(value);
      for (std::string port; std::getline(list, port, ',');)
        options.ports.push_back(
            static_cast<unsigned short>(Number(port.c_str(), 1, 65535, "--port")));
    } else if (option == "--names")
      options.names = value;
    else if (option == "--kill-pid-file")
      options.killPidFile = value;
    else if (option == "--kill-after")
      options.killAfter = Number(value, 1, 3600, "--kill-after");
    else if (option == "--server")
      options.server = value;
    else {
      std::cerr << "tessellon-load: unknown option " << option << "\n";
      return 2;
    }
  }
  // Writing to a connection the other side has closed would otherwise end the whole program;
  // ignored, it becomes an error for the write handler.
  signal(SIGPIPE, SIG_IGN);
  // One descriptor a player: take every one the system allows.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    // Done before the server is started, because a child process inherits the raised limit and
    // needs a descriptor for each connection too.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  pid_t server = -1;
  std::filesystem::path folder;
  // A random prefix such as "b03fa" makes it unlikely that bots register names an earlier run left
  // on the same server. Its 5 characters pass the length check below.
  if (options.names.empty()) {
    std::random_device random;
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "b%04x", static_cast<unsigned>(random() & 0xffff));
    options.names = prefix;
  }
  if (options.names.size() < 4 || options.names.size() > 11 ||
      !std::all_of(options.names.begin(), options.names.end(),
                   [](unsigned char c) { return std::isalnum(c); })) {
    std::cerr << "tessellon-load: --names: 4 to 11 letters or digits\n";
    return 2;
  }
  if (!options.killPidFile.empty() && options.ports.empty()) {
    std::cerr << "tessellon-load: --kill-pid-file goes with --port (a cluster's HAProxy)\n";
    return 2;
  }
  if (options.ports.empty()) {
    unsigned short port = 0;
    folder =
        std::filesystem::temp_directory_path() / ("tessellon-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    server = StartServer(options, folder, port);
    if (server < 0) {
      std::cerr << "tessellon-load: the server did not start\n";
      return 1;
    }
    options.ports.push_back(port);
  }
  // Taken before any bot connects; the report subtracts it from the size with every bot logged in
  // and divides by the number of bots.
  const long idleKiB = server > 0 ? ResidentKiB(server) : -1;

  Stats stats;
  std::vector<std::unique_ptr<asio::io_context>> ios;
  // One context for each thread, rather than one shared by all, is what keeps the handlers of a
  // bot from running at the same time.
  for (int k = 0; k < options.threads; ++k) ios.push_back(std::make_unique<asio::io_context>());
  std::vector<std::shared_ptr<Bot>> bots;
  const auto start = Clock::now();
  // The time limit runs from here, so connecting and logging in use up part of it.
  const auto deadline = start + std::chrono::seconds(options.maxSeconds);
  std::vector<std::thread> threads;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
  // The guards keep run() from returning while a context has no work yet, as the threads start
  // before the first bot is posted.
  for (auto& io : ios) work.push_back(asio::make_work_guard(*io));
  for (auto& io : ios) threads.emplace_back([&io] { io->run(); });

  // Connect and log in, 50 at a time.
  std::random_device seeds;
  for (int k = 0; k < options.bots; ++k) {
    // Bot 50 waits until at least one login is through, bot 51 until two are, so at most 50 are
    // under way and the server's password work is spread out.
    while (k - stats.loggedIn.load() >= 50 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto& io = *ios[static_cast<std::size_t>(k) % ios.size()];
    bots.push_back(std::make_shared<Bot>(io, stats, options, k, seeds()));
    // Start is posted rather than called, so that from the beginning the bot is touched on its own
    // thread alone. Its context, k % ios.size(), is the same one used for Search and Stop below.
    asio::post(io, [bot = bots.back()] { bot->Start(nullptr); });
  }
  while (stats.loggedIn.load() < options.bots && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double connectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long connectedKiB = server > 0 ? ResidentKiB(server) : -1;

  const auto playStart = Clock::now();
  for (std::size_t k = 0; k < bots.size(); ++k) {
    // Searches begin after the wait for logins, so the connected memory figure is taken before any
    // match exists.
    asio::post(*ios[k % ios.size()], [bot = bots[k]] { bot->Search(); });
  }
  const auto killAt = playStart + std::chrono::seconds(options.killAfter);
  pid_t killed = -1;
  while (stats.finishedBots.load() < options.bots && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // killed stays -1 until the attempt, so the signal is sent once. A failed attempt leaves the
    // loop early, and the run then ends with status 1.
    if (!options.killPidFile.empty() && killed < 0 && Clock::now() >= killAt) {
      killed = KillInstance(options.killPidFile);
      if (killed <= 0) break;
      std::lock_guard lock(stats.mutex);
      stats.killedAt = Clock::now();
    }
  }
  const double playSeconds = std::chrono::duration<double>(Clock::now() - playStart).count();
  const bool timedOut = stats.finishedBots.load() < options.bots;
  for (std::size_t k = 0; k < bots.size(); ++k) {
    asio::post(*ios[k % ios.size()], [bot = bots[k]] { bot->Stop(); });
  }
  work.clear();
  for (auto& io : ios) io->stop();
  // After the joins no handler can run, so the bots and the figures can be read below without a
  // race.
  for (auto& thread : threads) thread.join();

  std::lock_guard lock(stats.mutex);
  std::printf("bots %d, board %d, matches per bot %d, think up to %d ms, %d client threads\n",
              options.bots, options.boardSize, options.matches, options.thinkMs, options.threads);
  std::printf("connected %d, logged in %d in %.1f s\n", stats.connected.load(),
              stats.loggedIn.load(), connectSeconds);
  if (server > 0) {
    std::printf(
        "server memory: %ld KiB idle, %ld KiB with every bot logged in: %.1f KiB a "
        "connection\n",
        idleKiB, connectedKiB,
        static_cast<double>(connectedKiB - idleKiB) / std::max(1, options.bots));
  }
  // Both players of a match count it, in the peak and in the ended matches, hence the halves.
  std::printf("matches at once (peak) %d, matches ended %ld, in %.1f s%s\n",
              stats.peakInMatch.load() / 2, stats.gamesOver / 2, playSeconds,
              timedOut ? " (stopped at the time limit)" : "");
  std::printf(
      "moves %ld (%.0f a second); move -> opponent's MatchUpdated: p50 %.2f ms, p99 %.2f "
      "ms, max %.2f ms over %zu moves\n",
      stats.moves, static_cast<double>(stats.moves) / std::max(0.001, playSeconds),
      Percentile(stats.latenciesMs, 0.5), Percentile(stats.latenciesMs, 0.99),
      Percentile(stats.latenciesMs, 1.0), stats.latenciesMs.size());
  std::printf(
      "lost moves %ld, doubled moves %ld, final boards seen differently %ld, ends not by the "
      "score %ld, errors %ld\n",
      stats.lost, stats.doubled, stats.mismatched, stats.otherEnds, stats.errors);
  long stillAway = 0;
  for (const auto& bot : bots) stillAway += bot->Away() ? 1 : 0;
  if (!options.killPidFile.empty()) {
    std::vector<double> moved;
    for (const auto& [match, ms] : stats.movedAgainMs) moved.push_back(ms);
    long never = 0;
    // A match hit by the kill without a time in movedAgainMs had neither a new line nor an end
    // afterwards.
    for (const auto& match : stats.hitMatches) never += stats.movedAgainMs.contains(match) ? 0 : 1;
    std::printf(
        "kill: pid %d at %d s; %ld bots lost their connection, %zu matches in play among them; "
        "every one moved again within %.0f ms (p50 %.0f ms, p99 %.0f ms), %ld never did; "
        "lines sent again %ld; bots not back %ld\n",
        static_cast<int>(killed), options.killAfter, stats.reconnected, stats.hitMatches.size(),
        Percentile(moved, 1.0), Percentile(moved, 0.5), Percentile(moved, 0.99), never,
        stats.resent, stillAway);
    // Counted as an error so that a kill that failed, or a match that stayed stuck, makes the exit
    // status 1.
    if (killed <= 0 || never > 0) stats.errors++;
  }

  if (server > 0) {
    kill(server, SIGTERM);
    int status = 0;
    // The server must have ended before its data folder is removed, or it could still be writing
    // there.
    waitpid(server, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // Latency does not affect the result. The anomalies need no check of their own, because a line
  // out of order is also counted as lost or doubled.
  const bool sound = !timedOut && stillAway == 0 && stats.otherEnds == 0 && stats.lost == 0 &&
                     stats.doubled == 0 && stats.errors == 0 && stats.mismatched == 0;
  return sound ? 0 : 1;
}
