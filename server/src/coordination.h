#pragma once
// What the server instances of one service share besides the database: which instances run
// (and how many players each holds), the match-making queues, and the messages from one
// instance to another. Two forms: in memory, for one instance alone (no --redis), and in Redis
// for several (redis_coordination.cpp). Every call and callback is on the io_context thread.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>

#include "guid_text.h"

namespace Tessellon::Server {

// A player in a queue, with the instance that holds their connection.
struct Searcher {
  Guid user;
  std::string instance;
};
using SearchPair = std::array<Searcher, 2>;

class Coordination {
 public:
  struct Events {
    std::function<void(const std::string&)> message;  // sent here by another instance
    // The shared store answers again after an outage: its queues, and messages sent between
    // instances meanwhile, may have been lost.
    std::function<void()> restored;
    // The instances that run changed: one stopped or was lost, or one started.
    std::function<void()> membership;
    // The players this instance holds now (told to the others).
    std::function<std::size_t()> localCount;
  };

  virtual ~Coordination() = default;

  // This instance: its name and a part drawn at its start ("eu-1#3f9a0c1d"), so that an instance
  // started again under the same name is another one (it holds none of the old one's matches).
  virtual const std::string& Self() const = 0;
  virtual void Start(Events events) = 0;
  virtual void Stop() = 0;

  // The players online on every instance, given those of this one now.
  virtual std::size_t OnlineCount(std::size_t here) const = 0;
  // Whether the instance runs, as last seen (always true for this one). No instance is taken
  // for gone before this one has seen the others once.
  virtual bool Alive(const std::string& instance) const = 0;
  // A message came from the instance: it runs, even if the last look at the others predates it.
  virtual void Heard(const std::string& instance) = 0;
  // Whether the shared store answers (for /health).
  virtual bool Reachable() const = 0;

  // Puts `who` in the queue of the board size (an earlier search of theirs is replaced) and,
  // when two players wait there, takes the first two out in the same step: two instances never
  // get the same player. `done(true, pair or none)`, or `done(false, none)` when the queue cannot
  // be reached (nothing changed).
  virtual void Search(const Searcher& who, int32_t boardSize,
                      std::function<void(bool, std::optional<SearchPair>)> done) = 0;
  // Takes the user out of their queue, if the search there is this instance's.
  virtual void Cancel(const Guid& user) = 0;

  // Notes that the user's newest log-in is `login` (a value drawn for it) at this instance;
  // `done(instance, login)` gets the log-in it replaced at another instance, if any (empty
  // otherwise, or when the shared store is away).
  virtual void Claim(const Guid& user, const std::string& login,
                     std::function<void(std::string, std::string)> done) = 0;

  // Sends a message to another instance (lost if it no longer runs); `done(false)` when the
  // shared store cannot be reached.
  virtual void Send(const std::string& instance, std::string message,
                    std::function<void(bool)> done = {}) = 0;
};

// The name with a part drawn at random: "NAME#8 hex digits".
std::string InstanceIdentity(const std::string& name);
// `name` is the instance's name for logs and keys (its address when none is given).
std::unique_ptr<Coordination> InMemoryCoordination(const std::string& name);
// `address`: "HOST:PORT" or "unix:PATH". Throws std::invalid_argument for a bad address.
std::unique_ptr<Coordination> RedisCoordination(boost::asio::io_context& io,
                                                const std::string& address,
                                                const std::string& name);

}  // namespace Tessellon::Server
