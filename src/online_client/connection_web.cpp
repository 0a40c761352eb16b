// The connection of the web page's build: the browser's WebSocket (web_socket_library.js), which
// lives on the page's main thread, driven from a thread of the connection's own that keeps the
// desktop's contract: the events come on that thread, attempts are made again after pauses
// that double, Send is refused while not connected, a message above the limit or a connection
// silent past the idle time is given up. The browser checks a wss:// server's certificate and
// host name itself, against its own authorities (Options::authorities has no meaning here).
//
// The browser answers the server's pings but sends none of its own, and a page cannot see
// them: a connection silent for half the idle time asks the server for its online count
// under an id of its own, and that answer (any answer) proves the server is there. The answer
// is not handed on.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "online_client/connection.h"

extern "C" {
// web_socket_library.js; each runs on the page's main thread, the call returning at once. The
// strings are malloc'ed and become the callee's.
void ts_socket_open(int handle, char* url, int maxBytes);
void ts_socket_send(int handle, char* text, int bytes);
void ts_socket_close(int handle);
}

namespace Corvanta::Tessellon::Online {

namespace {

using Clock = std::chrono::steady_clock;

// The id of the request that proves a silent connection alive; the session's own ids count up
// from 1 and never come near it.
constexpr long long kProbeId = 9223372036854775807LL;
constexpr const char* kProbe = R"({"type":"OnlineUsers","id":9223372036854775807})";

char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

bool IsProbeAnswer(const std::string& text) {
  if (text.find("9223372036854775807") == std::string::npos) return false;
  const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object()) return false;
  const auto id = message.find("id");
  return id != message.end() && id->is_number_integer() && id->get<long long>() == kProbeId;
}

// What a close said, for the player: the browser tells no more than its code.
std::string CloseReason(bool opened, int code, const std::string& said) {
  if (!opened) return said.empty() ? "the server could not be reached" : said;
  if (code == 1000 || code == 1001)
    return said.empty() ? "the server closed the connection"
                        : "the server closed the connection: " + said;
  if (code == 1009) return "the server found a message too large";
  if (code == 1008) return "the server closed the connection: " + (said.empty() ? "policy" : said);
  return "the connection to the server was lost";
}

enum class Kind { Opened = 1, Message = 2, Closed = 3, TooLarge = 4, Drop, Retry };
struct Item {
  Kind kind;
  std::string text;
  int code = 0;
  std::chrono::milliseconds pause{0};
};

// What comes to a connection's thread: the socket's events from the main thread, Drop and
// RetryNow from any thread, and the stop.
struct Mailbox {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Item> items;
  bool stopping = false;

  void Post(Item item) {
    {
      std::lock_guard lock(mutex);
      items.push_back(std::move(item));
    }
    wake.notify_all();
  }
};

// Mailboxes by their connection's handle, for the socket events.
std::mutex registryMutex;
std::map<int, std::weak_ptr<Mailbox>>& Registry() {
  static std::map<int, std::weak_ptr<Mailbox>> registry;
  return registry;
}
int lastHandle = 0;

}  // namespace

struct Connection::Impl {
  Options options;
  Events events;
  int handle = 0;
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
  std::thread thread;
  std::atomic<ConnectionState> state{ConnectionState::Disconnected};
  bool stopped = false;  // Stop has run: no second Start

  void SetState(ConnectionState value, const std::string& reason) {
    state.store(value);
    if (events.stateChanged) events.stateChanged(value, reason);
  }

  // Waits for the next item (true, `item` set), the stop (false) or `until` (true, `item`
  // empty), running the tick whenever it is due meanwhile.
  bool Next(Clock::time_point until, Clock::time_point& nextTick, std::optional<Item>& item) {
    item.reset();
    Mailbox& box = *mailbox;
    std::unique_lock lock(box.mutex);
    for (;;) {
      if (box.stopping) return false;
      if (!box.items.empty()) {
        item = std::move(box.items.front());
        box.items.pop_front();
        return true;
      }
      const auto now = Clock::now();
      if (now >= nextTick) {
        nextTick = now + options.tickInterval;
        lock.unlock();
        if (events.tick) events.tick();
        lock.lock();
        continue;
      }
      if (now >= until) return true;
      box.wake.wait_until(lock, std::min(until, nextTick));
    }
  }

  void Run() {
    const std::string url = ToUrl(options.address);
    const int maxBytes =
        static_cast<int>(std::min<std::size_t>(options.maxMessageBytes, 0x7fffffff));
    std::chrono::milliseconds delay = options.firstRetry, pause{0};
    auto nextTick = Clock::now() + options.tickInterval;
    std::optional<Item> item;
    for (;;) {
      SetState(ConnectionState::Connecting, {});
      ts_socket_open(handle, Copy(url), maxBytes);
      bool opened = false, probed = false, ended = false;
      std::string reason;
      auto heard = Clock::now();
      auto deadline = heard + options.connectTimeout;
      while (!ended) {
        if (!Next(deadline, nextTick, item)) {
          ts_socket_close(handle);
          return;
        }
        const auto now = Clock::now();
        if (!item) {  // the deadline
          if (!opened || now - heard >= options.idleTimeout) {
            reason = "the server did not answer in time";
            ended = true;
          } else if (!probed) {
            probed = true;
            ts_socket_send(handle, Copy(kProbe), static_cast<int>(std::strlen(kProbe)));
            deadline = heard + options.idleTimeout;
          }
          continue;
        }
        switch (item->kind) {
          case Kind::Opened:
            opened = true;
            heard = now;
            deadline = heard + options.idleTimeout / 2;
            SetState(ConnectionState::Connected, {});
            break;
          case Kind::Message:
            heard = now;
            probed = false;
            deadline = heard + options.idleTimeout / 2;
            if (!IsProbeAnswer(item->text) && events.message) events.message(item->text);
            break;
          case Kind::Closed:
            reason = CloseReason(opened, item->code, item->text);
            ended = true;
            break;
          case Kind::TooLarge:
            reason = "the server sent a message that is too large";
            ended = true;
            break;
          case Kind::Drop:
            pause = std::max(pause, item->pause);
            reason = "the connection was closed to be made again";
            ended = true;
            break;
          case Kind::Retry:
            break;
        }
      }
      ts_socket_close(handle);
      SetState(ConnectionState::Disconnected, reason);
      if (opened) delay = options.firstRetry;
      // The pause before the next attempt: a drop asked for meanwhile lengthens it, RetryNow
      // ends it.
      auto until = Clock::now() + std::max(delay, pause);
      pause = std::chrono::milliseconds(0);
      for (;;) {
        if (!Next(until, nextTick, item)) return;
        if (!item || item->kind == Kind::Retry) break;
        if (item->kind == Kind::Drop) until = std::max(until, Clock::now() + item->pause);
      }
      delay = std::min(delay * 2, options.lastRetry);
    }
  }
};

Connection::Connection(Options options, Events events)
    : _options(options), _impl(std::make_shared<Impl>()) {
  _impl->options = std::move(options);
  _impl->events = std::move(events);
  std::lock_guard lock(registryMutex);
  _impl->handle = ++lastHandle;
  Registry()[_impl->handle] = _impl->mailbox;
}

Connection::~Connection() {
  Stop();
  std::lock_guard lock(registryMutex);
  Registry().erase(_impl->handle);
}

void Connection::Start() {
  Impl* impl = _impl.get();
  if (impl->thread.joinable() || impl->stopped) return;
  impl->state.store(ConnectionState::Connecting);
  impl->thread = std::thread([impl] { impl->Run(); });
}

void Connection::Stop() {
  Impl* impl = _impl.get();
  if (!impl->thread.joinable()) return;
  {
    std::lock_guard lock(impl->mailbox->mutex);
    impl->mailbox->stopping = true;
  }
  impl->mailbox->wake.notify_all();
  impl->thread.join();
  impl->stopped = true;
  impl->state.store(ConnectionState::Disconnected);
}

bool Connection::Send(std::string text) {
  if (_impl->state.load() != ConnectionState::Connected) return false;
  char* copy = Copy(text);
  if (!copy) return false;
  // On the main thread the text would go out at once, before what other threads sent and
  // the main thread has not run yet: that goes first.
  if (emscripten_is_main_runtime_thread()) emscripten_main_thread_process_queued_calls();
  ts_socket_send(_impl->handle, copy, static_cast<int>(text.size()));
  return true;
}

void Connection::Drop(std::chrono::milliseconds pause) {
  _impl->mailbox->Post({Kind::Drop, {}, 0, pause});
}

void Connection::RetryNow() {
  _impl->mailbox->Post({Kind::Retry, {}, 0, {}});
}

ConnectionState Connection::State() const {
  return _impl->state.load();
}

}  // namespace Corvanta::Tessellon::Online

// A socket's event, on the page's main thread (web_socket_library.js): queued for its
// connection's thread. `text` (malloc'ed, or null) becomes this function's.
extern "C" EMSCRIPTEN_KEEPALIVE void ts_socket_event(int handle, int kind, char* text, int bytes,
                                                     int code) {
  using namespace Corvanta::Tessellon::Online;
  std::string copy = text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
  std::free(text);
  std::shared_ptr<Mailbox> mailbox;
  {
    std::lock_guard lock(registryMutex);
    const auto found = Registry().find(handle);
    if (found != Registry().end()) mailbox = found->second.lock();
  }
  if (!mailbox || kind < 1 || kind > 4) return;
  mailbox->Post({static_cast<Kind>(kind), std::move(copy), code, {}});
}
