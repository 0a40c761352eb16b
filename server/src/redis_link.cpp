/*
 * Runs the two worker threads of a RedisLink, each of which opens its own connection through
 * Connect. Command queues work under _mutex and signals _wake; SendCommands takes it from the
 * front, runs it with the lock released and posts the outcome to the io_context. Listen
 * subscribes, then polls in short slices and posts what arrives. Both turn hiredis replies into
 * RedisValue with Copy before freeing them, so callbacks hold no hiredis memory. The destructor
 * sets _stopping, which ends both loops, and joins the threads.
 */
#include "redis_link.h"

#include <hiredis/hiredis.h>
#include <poll.h>

#include <boost/asio/post.hpp>
#include <charconv>
#include <chrono>
#include <stdexcept>

namespace Tessellon::Server {
namespace {

using namespace std::chrono_literals;

constexpr timeval kConnectTimeout{1, 0};
constexpr timeval kCommandTimeout{2, 0};
constexpr auto kRetryAfter = 200ms;

struct ContextFree {
  void operator()(redisContext* context) const { redisFree(context); }
};
using Context = std::unique_ptr<redisContext, ContextFree>;

// Gives a connection ready for commands, or null when connecting, setting the timeout or AUTH
// fails. A non-empty path selects the Unix socket, and host and port are then ignored.
Context Connect(const RedisAddress& address) {
  Context context(address.path.empty()
                      ? redisConnectWithTimeout(address.host.c_str(), address.port, kConnectTimeout)
                      : redisConnectUnixWithTimeout(address.path.c_str(), kConnectTimeout));
  // hiredis reports most failures through err on a context it did allocate; the unique_ptr frees
  // that one on return.
  if (!context || context->err) return nullptr;
  if (redisSetTimeout(context.get(), kCommandTimeout) != REDIS_OK) return nullptr;
  if (!address.password.empty()) {
    const char* words[] = {"AUTH", address.password.data()};
    // With explicit lengths the words go out as raw bytes, so a password may hold spaces or zero
    // bytes. The 4 is the length of AUTH.
    const std::size_t lengths[] = {4, address.password.size()};
    auto* reply = static_cast<redisReply*>(redisCommandArgv(context.get(), 2, words, lengths));
    // A refused password comes back as an error reply, not as a null one, so the type has to be
    // tested too.
    const bool accepted = reply && reply->type == REDIS_REPLY_STATUS;
    if (reply) freeReplyObject(reply);
    if (!accepted) return nullptr;
  }
  return context;
}

// Makes a deep copy, calling itself for nested arrays, so the caller can free the hiredis reply at
// once. Types without a case here, nil among them, stay Kind::Nil.
RedisValue Copy(const redisReply& reply) {
  RedisValue value;
  switch (reply.type) {
    case REDIS_REPLY_INTEGER:
      value.kind = RedisValue::Kind::Integer;
      value.integer = reply.integer;
      break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
      value.kind = reply.type == REDIS_REPLY_STRING   ? RedisValue::Kind::Text
                   : reply.type == REDIS_REPLY_STATUS ? RedisValue::Kind::Status
                                                      : RedisValue::Kind::Error;
      value.text.assign(reply.str, reply.len);
      break;
    case REDIS_REPLY_ARRAY:
      value.kind = RedisValue::Kind::Array;
      for (std::size_t k = 0; k < reply.elements; ++k) {
        value.elements.push_back(Copy(*reply.element[k]));
      }
      break;
    default:
      break;
  }
  return value;
}

// The argv form hiredis takes. It borrows the characters of the given strings, so that vector must
// outlive it and stay unchanged.
struct Words {
  explicit Words(const std::vector<std::string>& words) {
    for (const auto& word : words) {
      pointers.push_back(word.data());
      lengths.push_back(word.size());
    }
  }
  int Count() const { return static_cast<int>(pointers.size()); }
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
};

}  // namespace

RedisAddress RedisAddress::Parse(const std::string& text) {
  RedisAddress address;
  if (text.starts_with("unix:")) {
    address.path = text.substr(5);
    if (address.path.empty()) throw std::invalid_argument("--redis unix: needs a socket path");
    return address;
  }
  // The last colon splits host from port, so an IPv6 host keeps its own: "[::1]:6379" gives
  // "[::1]" and "6379", and the brackets are then cut off.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) {
    throw std::invalid_argument("--redis: expected HOST:PORT or unix:PATH, got '" + text + "'");
  }
  address.host = text.substr(0, colon);
  if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']') {
    address.host = address.host.substr(1, address.host.size() - 2);
  }
  const std::string port = text.substr(colon + 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
  // from_chars stops at the first character that is not a digit, so "6379x" parses as 6379 but
  // leaves end short of the text's end, and is refused.
  if (error != std::errc() || end != port.data() + port.size() || address.port < 1 ||
      address.port > 65535) {
    throw std::invalid_argument("--redis: bad port in '" + text + "'");
  }
  return address;
}

// The threads start inside the initializer list. They are declared last in the class, so the
// mutex, queue and flags they use exist by then; keep that order.
RedisLink::RedisLink(boost::asio::io_context& io, RedisAddress address, std::string channel,
                     std::function<void(std::string)> onMessage, std::function<void()> onSubscribed)
    : _io(io),
      _address(std::move(address)),
      _channel(std::move(channel)),
      _onMessage(std::move(onMessage)),
      _onSubscribed(std::move(onSubscribed)),
      _commands([this] { SendCommands(); }),
      _listener([this] { Listen(); }) {}

RedisLink::~RedisLink() {
  {
    // Setting the flag under the mutex keeps a thread from testing it, missing the notify and then
    // going to sleep.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _commands.join();
  _listener.join();
}

void RedisLink::Command(std::vector<std::string> words, Reply reply) {
  {
    std::lock_guard lock(_mutex);
    _queue.emplace_back(std::move(words), std::move(reply));
  }
  _wake.notify_all();  // the listener waits on it too, between its attempts
}

void RedisLink::SendCommands() {
  Context context;
  auto retryAt = std::chrono::steady_clock::now();
  std::unique_lock lock(_mutex);
  for (;;) {
    // _stopping is looked at before the queue, so a stop leaves queued commands unsent and their
    // replies uncalled.
    _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
    if (_stopping) return;
    auto [words, reply] = std::move(_queue.front());
    _queue.pop_front();
    // Released for the network calls, so Command can go on queuing while this thread waits for
    // Redis.
    lock.unlock();
    const auto now = std::chrono::steady_clock::now();
    if (!context && now >= retryAt) {
      context = Connect(_address);
      if (!context) retryAt = now + kRetryAfter;
    }
    std::optional<RedisValue> value;
    if (context) {
      Words argv(words);
      auto* raw = static_cast<redisReply*>(
          redisCommandArgv(context.get(), argv.Count(), argv.pointers.data(), argv.lengths.data()));
      if (raw) {
        value = Copy(*raw);
        freeReplyObject(raw);
      } else {
        // Broken or timed out: the command may or may not have run, so it is not sent again.
        context.reset();
      }
    }
    // Runs for each command taken from the queue. The value is empty when there was no connection
    // or no answer; an error reply from Redis still arrives as a value, of Kind::Error.
    boost::asio::post(_io, [reply = std::move(reply), value = std::move(value)] { reply(value); });
    lock.lock();
  }
}

void RedisLink::Listen() {
  const auto pause = [this] {
    std::unique_lock lock(_mutex);
    // Waiting on _wake instead of sleeping lets the destructor cut the pause short; a notify for a
    // queued command fails the predicate and the wait goes on.
    _wake.wait_for(lock, kRetryAfter, [this] { return _stopping.load(); });
  };
  while (!_stopping) {
    const Context context = Connect(_address);
    if (!context) {
      pause();
      continue;
    }
    const std::vector<std::string> subscribe{"SUBSCRIBE", _channel};
    Words argv(subscribe);
    // This only fills the output buffer. The loop below writes it out, and written turns 1 once
    // the buffer is empty.
    redisAppendCommandArgv(context.get(), argv.Count(), argv.pointers.data(), argv.lengths.data());
    int written = 0;
    while (!written) {
      if (redisBufferWrite(context.get(), &written) != REDIS_OK) break;
    }
    bool broken = !written;
    while (!broken && !_stopping) {
      pollfd wait{context->fd, POLLIN, 0};
      const int ready = poll(&wait, 1, 200);  // wakes up to see _stopping
      if (ready < 0) break;
      if (ready == 0) continue;
      if (redisBufferRead(context.get()) != REDIS_OK) break;
      void* raw = nullptr;
      // One read may bring several replies or part of one, so the reader is drained until it gives
      // null, which means it needs more bytes.
      while (!broken) {
        if (redisReaderGetReply(context->reader, &raw) != REDIS_OK) {
          broken = true;
          break;
        }
        if (!raw) break;
        const RedisValue value = Copy(*static_cast<redisReply*>(raw));
        freeReplyObject(raw);
        // ["message", channel, payload], or ["subscribe", channel, 1] once subscribed.
        if (value.kind != RedisValue::Kind::Array || value.elements.size() != 3) continue;
        if (value.elements[0].text == "message") {
          boost::asio::post(_io, [this, text = value.elements[2].text] { _onMessage(text); });
        } else if (value.elements[0].text == "subscribe") {
          // Set before the post, so that _onSubscribed already finds the flag raised unless the
          // connection has broken since.
          _subscribed = true;
          boost::asio::post(_io, [this] { _onSubscribed(); });
        }
      }
    }
    _subscribed = false;
    if (!_stopping) pause();
  }
}

}  // namespace Tessellon::Server
