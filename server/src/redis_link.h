#pragma once
// The server's connections to Redis (hiredis), kept off the io_context thread: one thread sends
// the commands of a queue, one by one, on a connection of its own; another listens to one
// pub/sub channel on a second connection. Replies and messages come back to the io_context
// thread. A lost connection is opened again (every command meanwhile fails at once, so that
// nothing waits on an absent Redis); every call on Redis is bounded by a timeout.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Tessellon::Server {

// One Redis reply, copied out of hiredis.
struct RedisValue {
  enum class Kind { Nil, Integer, Text, Status, Error, Array };
  Kind kind = Kind::Nil;
  long long integer = 0;
  std::string text;  // of Text, Status and Error
  std::vector<RedisValue> elements;
};

// Where Redis listens: "HOST:PORT" or "unix:PATH". Throws std::invalid_argument for another form.
struct RedisAddress {
  std::string host;  // empty for a Unix socket
  int port = 0;
  std::string path;
  std::string password;  // sent with AUTH on each connection when not empty; never logged
  static RedisAddress Parse(const std::string& text);
};

class RedisLink {
 public:
  // A reply, or none when Redis could not be reached (or did not answer in time).
  using Reply = std::function<void(std::optional<RedisValue>)>;

  // Listens to `channel`, handing each message to `onMessage` on the io_context thread, and
  // calls `onSubscribed` there each time the subscription is made (again, after a break: what
  // was published meanwhile is lost).
  RedisLink(boost::asio::io_context& io, RedisAddress address, std::string channel,
            std::function<void(std::string)> onMessage, std::function<void()> onSubscribed);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // Queues one command (its words, sent as they are: no quoting to get wrong); `reply` runs on
  // the io_context thread.
  void Command(std::vector<std::string> words, Reply reply);
  // Whether the subscription is in place now.
  bool Subscribed() const { return _subscribed; }

 private:
  void SendCommands();
  void Listen();

  boost::asio::io_context& _io;
  const RedisAddress _address;
  const std::string _channel;
  std::function<void(std::string)> _onMessage;
  std::function<void()> _onSubscribed;
  std::atomic<bool> _subscribed{false};

  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::pair<std::vector<std::string>, Reply>> _queue;
  std::atomic<bool> _stopping{false};
  std::thread _commands;
  std::thread _listener;
};

}  // namespace Tessellon::Server
