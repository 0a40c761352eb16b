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
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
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

struct Options {
  int bots = 100;
  int matches = 2;  // per bot
  int boardSize = 4;
  int thinkMs = 200;  // a bot waits up to this (random) before each of its lines
  int maxSeconds = 120;
  int threads = 2;
  std::string server;  // the server executable to start; none with --port
  unsigned short port = 0;
};

struct Stats {
  std::mutex mutex;
  std::vector<double> latenciesMs;
  std::map<std::pair<std::string, int>, Clock::time_point> sent;  // (match, move) -> when
  long moves = 0;
  long lost = 0;
  long doubled = 0;
  long errors = 0;
  long gamesOver = 0;
  long mismatched = 0;                        // a final board the two players saw differently
  std::map<std::string, std::string> finals;  // match -> the first player's final scores
  std::atomic<int> connected{0};
  std::atomic<int> loggedIn{0};
  std::atomic<int> inMatch{0};
  std::atomic<int> peakInMatch{0};
  std::atomic<int> finishedBots{0};
};

class Bot : public std::enable_shared_from_this<Bot> {
 public:
  Bot(asio::io_context& io, Stats& stats, const Options& options, int number, unsigned seed)
      : _ws(io), _stats(stats), _options(options), _number(number), _random(seed), _think(io) {}

  void Start(std::function<void()> onLoggedIn) {
    _onLoggedIn = std::move(onLoggedIn);
    auto self = shared_from_this();
    beast::get_lowest_layer(_ws).async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), _options.port),
        [self](beast::error_code error) {
          if (error) return self->Fail("connect: " + error.message());
          beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true));
          self->_ws.async_handshake("127.0.0.1", "/play", [self](beast::error_code e) {
            if (e) return self->Fail("handshake: " + e.message());
            self->_stats.connected++;
            self->Read();
            self->Send("Hello", {{"Version", 1}, {"Client", "tessellon-load"}});
          });
        });
  }
  void Search() { Send("Search", {{"BoardSize", _options.boardSize}}); }
  void Stop() {
    beast::error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
  }

 private:
  void Fail(const std::string& why) {
    std::lock_guard lock(_stats.mutex);
    if (++_stats.errors <= 5) std::cerr << "bot " << _number << ": " << why << "\n";
  }

  void Send(const std::string& type, const json& body) {
    _out.push_back(json{{"type", type}, {"id", ++_id}, {"body", body}}.dump());
    if (_out.size() == 1) Write();
  }
  void Write() {
    auto self = shared_from_this();
    _ws.async_write(asio::buffer(_out.front()), [self](beast::error_code error, std::size_t) {
      if (error) return;
      self->_out.pop_front();
      if (!self->_out.empty()) self->Write();
    });
  }
  void Read() {
    auto self = shared_from_this();
    _ws.async_read(_buffer, [self](beast::error_code error, std::size_t) {
      if (error) return;
      const json message =
          json::parse(beast::buffers_to_string(self->_buffer.data()), nullptr, false);
      self->_buffer.clear();
      self->On(message);
      self->Read();
    });
  }

  void On(const json& message) {
    const std::string type = message.value("type", "");
    const json& body = message.contains("body") ? message["body"] : json::object();
    if (type == "Welcome") {
      Send("Register",
           {{"UserName", "bot" + std::to_string(_number)}, {"Password", "load-test-password"}});
    } else if (type == "LoggedIn") {
      _stats.loggedIn++;
      if (_onLoggedIn) _onLoggedIn();
    } else if (type == "MatchCreated") {
      _match = body["MatchId"];
      _me = body["You"];
      _next = 1;
      _lines = 0;
      _drawn.clear();
      _lastSeen = -1;
      const int now = ++_stats.inMatch;
      int peak = _stats.peakInMatch.load();
      while (now > peak && !_stats.peakInMatch.compare_exchange_weak(peak, now)) {
      }
      MaybeMove();
    } else if (type == "MatchUpdated") {
      OnUpdate(message, body);
    } else if (type == "GameOver") {
      _stats.inMatch--;
      const int total = 2 * _options.boardSize * (_options.boardSize - 1);
      {
        std::lock_guard lock(_stats.mutex);
        _stats.gamesOver++;
        if (body["WinReason"] == 1 && _lines != total) _stats.lost += total - _lines;
        const std::string final = std::to_string(body["Player1Score"].get<int>()) + "-" +
                                  std::to_string(body["Player2Score"].get<int>());
        auto [it, fresh] = _stats.finals.emplace(_match, final);
        if (!fresh) {
          if (it->second != final) _stats.mismatched++;
          _stats.finals.erase(it);
        }
      }
      _match.clear();
      if (++_played < _options.matches) {
        Search();
      } else {
        _stats.finishedBots++;
      }
    } else if (type == "Error") {
      Fail("error " + body.value("Code", std::string()) + " " + message.dump());
    }
  }

  void OnUpdate(const json& message, const json& body) {
    const int number = body["MoveNumber"];
    const bool mine = message.contains("id");
    if (!mine) {
      // The opponent's line: measure from its sending.
      std::lock_guard lock(_stats.mutex);
      const auto it = _stats.sent.find({_match, number});
      if (it != _stats.sent.end()) {
        _stats.latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - it->second).count());
        _stats.sent.erase(it);
      }
    }
    {
      std::lock_guard lock(_stats.mutex);
      if (number <= _lastSeen) {
        _stats.doubled++;
        return;
      }
      if (number > _lastSeen + 1) _stats.lost += number - _lastSeen - 1;
      if (mine) _stats.moves++;
    }
    _lastSeen = number;
    const auto& line = body["LastMovement"];
    const int a = line["StartPoint"], b = line["EndPoint"];
    _drawn.insert({std::min(a, b), std::max(a, b)});
    _lines = number + 1;
    _next = body["NextMovementPlayer"];
    _waiting = false;
    MaybeMove();
  }

  void MaybeMove() {
    if (_match.empty() || _next != _me || _waiting) return;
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
    const int n = _options.boardSize;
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
      _stats.sent[{_match, _lines}] = Clock::now();
    }
    Send("Move", {{"MatchId", _match}, {"MoveNumber", _lines}, {"StartPoint", a}, {"EndPoint", b}});
  }

  websocket::stream<beast::tcp_stream> _ws;
  Stats& _stats;
  const Options& _options;
  int _number;
  std::mt19937 _random;
  asio::steady_timer _think;
  std::function<void()> _onLoggedIn;
  beast::flat_buffer _buffer;
  std::deque<std::string> _out;
  long _id = 0;
  std::string _match;
  int _me = 0, _next = 1, _lines = 0, _lastSeen = -1, _played = 0;
  bool _waiting = false;
  std::set<std::pair<int, int>> _drawn;
};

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
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  const auto colon = line.rfind(':');
  const auto slash = line.find("/play");
  if (colon == std::string::npos || slash == std::string::npos) return -1;
  port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1, slash - colon - 1)));
  return pid;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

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
             "         [--max-seconds S] [--threads K] [--port P | --server PATH]\n"
             "N bots (even, up to 20000) play M matches each through one server: the one\n"
             "started from PATH (the tessellon-server beside this tool by default), or the\n"
             "one already listening on 127.0.0.1:P. Stops after S seconds whatever is left.\n";
      return 0;
    }
    if (at + 1 >= argc) {
      std::cerr << "tessellon-load: " << option << " needs a value\n";
      return 2;
    }
    const char* value = argv[++at];
    if (option == "--bots")
      options.bots = Number(value, 2, 20000, "--bots");
    else if (option == "--matches")
      options.matches = Number(value, 1, 1000, "--matches");
    else if (option == "--board")
      options.boardSize = Number(value, 4, 6, "--board");
    else if (option == "--think-ms")
      options.thinkMs = Number(value, 0, 10000, "--think-ms");
    else if (option == "--max-seconds")
      options.maxSeconds = Number(value, 1, 3600, "--max-seconds");
    else if (option == "--threads")
      options.threads = Number(value, 1, 64, "--threads");
    else if (option == "--port")
      options.port = static_cast<unsigned short>(Number(value, 1, 65535, "--port"));
    else if (option == "--server")
      options.server = value;
    else {
      std::cerr << "tessellon-load: unknown option " << option << "\n";
      return 2;
    }
  }
  signal(SIGPIPE, SIG_IGN);
  // One descriptor a player: take every one the system allows.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  pid_t server = -1;
  std::filesystem::path folder;
  if (options.port == 0) {
    folder =
        std::filesystem::temp_directory_path() / ("tessellon-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    server = StartServer(options, folder, options.port);
    if (server < 0) {
      std::cerr << "tessellon-load: the server did not start\n";
      return 1;
    }
  }
  const long idleKiB = server > 0 ? ResidentKiB(server) : -1;

  Stats stats;
  std::vector<std::unique_ptr<asio::io_context>> ios;
  for (int k = 0; k < options.threads; ++k) ios.push_back(std::make_unique<asio::io_context>());
  std::vector<std::shared_ptr<Bot>> bots;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(options.maxSeconds);
  std::vector<std::thread> threads;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
  for (auto& io : ios) work.push_back(asio::make_work_guard(*io));
  for (auto& io : ios) threads.emplace_back([&io] { io->run(); });

  // Connect and log in, 50 at a time.
  std::random_device seeds;
  for (int k = 0; k < options.bots; ++k) {
    while (k - stats.loggedIn.load() >= 50 && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto& io = *ios[static_cast<std::size_t>(k) % ios.size()];
    bots.push_back(std::make_shared<Bot>(io, stats, options, k, seeds()));
    asio::post(io, [bot = bots.back()] { bot->Start(nullptr); });
  }
  while (stats.loggedIn.load() < options.bots && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double connectSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long connectedKiB = server > 0 ? ResidentKiB(server) : -1;

  const auto playStart = Clock::now();
  for (std::size_t k = 0; k < bots.size(); ++k) {
    asio::post(*ios[k % ios.size()], [bot = bots[k]] { bot->Search(); });
  }
  while (stats.finishedBots.load() < options.bots && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double playSeconds = std::chrono::duration<double>(Clock::now() - playStart).count();
  const bool timedOut = stats.finishedBots.load() < options.bots;
  for (std::size_t k = 0; k < bots.size(); ++k) {
    asio::post(*ios[k % ios.size()], [bot = bots[k]] { bot->Stop(); });
  }
  work.clear();
  for (auto& io : ios) io->stop();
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
  std::printf("matches at once (peak) %d, matches ended %ld, in %.1f s%s\n",
              stats.peakInMatch.load() / 2, stats.gamesOver / 2, playSeconds,
              timedOut ? " (stopped at the time limit)" : "");
  std::printf(
      "moves %ld (%.0f a second); move -> opponent's MatchUpdated: p50 %.2f ms, p99 %.2f "
      "ms, max %.2f ms over %zu moves\n",
      stats.moves, static_cast<double>(stats.moves) / std::max(0.001, playSeconds),
      Percentile(stats.latenciesMs, 0.5), Percentile(stats.latenciesMs, 0.99),
      Percentile(stats.latenciesMs, 1.0), stats.latenciesMs.size());
  std::printf("lost moves %ld, doubled moves %ld, final boards seen differently %ld, errors %ld\n",
              stats.lost, stats.doubled, stats.mismatched, stats.errors);

  if (server > 0) {
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  const bool sound = !timedOut && stats.lost == 0 && stats.doubled == 0 && stats.errors == 0 &&
                     stats.mismatched == 0;
  return sound ? 0 : 1;
}
