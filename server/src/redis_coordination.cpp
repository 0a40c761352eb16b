// Several instances over one Redis. Keys (all under "tessellon:"):
//   instance:NAME   the players NAME holds, set on each heartbeat with an expiry: an instance
//                   that is killed vanishes within kLifetime
//   instances       the set of the names seen (pruned of those whose key expired)
//   epoch           a random value set when missing: a new one means Redis lost its data
//   queue:SIZE      the players searching on that board size, oldest first
//   search:USER     "SIZE INSTANCE" of a player's search
//   to:NAME         the pub/sub channel of instance NAME
//   user:USER       "INSTANCE LOGIN" of the user's newest log-in (kept a day)
// Each step that must not be split (a search and its pairing, a heartbeat) is one Lua script,
// which Redis runs alone.
#include <sodium.h>

#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdlib>
#include <map>
#include <set>

#include "coordination.h"
#include "log.h"
#include "redis_link.h"

namespace Tessellon::Server {
namespace {

using namespace std::chrono_literals;

constexpr auto kHeartbeat = 500ms;
constexpr auto kLifetime = 2000ms;

// ARGV: self, players held, lifetime (ms), a fresh epoch. Returns {total players, epoch,
// {instances alive}}.
constexpr const char* kHeartbeatScript = R"lua(
redis.call('SET', 'tessellon:instance:' .. ARGV[1], ARGV[2], 'PX', ARGV[3])
redis.call('SADD', 'tessellon:instances', ARGV[1])
redis.call('SET', 'tessellon:epoch', ARGV[4], 'NX')
local total, alive = 0, {}
for _, name in ipairs(redis.call('SMEMBERS', 'tessellon:instances')) do
  local count = redis.call('GET', 'tessellon:instance:' .. name)
  if count then
    total = total + tonumber(count)
    alive[#alive + 1] = name
  else
    redis.call('SREM', 'tessellon:instances', name)
  end
end
return {total, redis.call('GET', 'tessellon:epoch'), alive}
)lua";

// ARGV: user, board size, instance. Queues the user (out of any earlier queue), then takes
// the first two searchers still valid (their instance runs) out. Returns {user1, instance1,
// user2, instance2} or {}.
constexpr const char* kSearchScript = R"lua(
local user, size, instance = ARGV[1], ARGV[2], ARGV[3]
local function forget(who)
  local key = 'tessellon:search:' .. who
  local old = redis.call('GET', key)
  if old then
    redis.call('LREM', 'tessellon:queue:' .. string.match(old, '^(%d+)'), 0, who)
    redis.call('DEL', key)
  end
end
forget(user)
redis.call('SET', 'tessellon:search:' .. user, size .. ' ' .. instance)
local queue = 'tessellon:queue:' .. size
redis.call('RPUSH', queue, user)
local found = {}
while #found < 4 do
  local next = redis.call('LPOP', queue)
  if not next then break end
  local entry = redis.call('GET', 'tessellon:search:' .. next)
  if entry then
    local where = string.sub(entry, string.find(entry, ' ') + 1)
    if where == instance or redis.call('EXISTS', 'tessellon:instance:' .. where) == 1 then
      found[#found + 1] = next
      found[#found + 1] = where
    else
      redis.call('DEL', 'tessellon:search:' .. next)
    end
  end
end
if #found == 4 then
  redis.call('DEL', 'tessellon:search:' .. found[1], 'tessellon:search:' .. found[3])
  return found
end
if #found == 2 then redis.call('LPUSH', queue, found[1]) end
return {}
)lua";

// ARGV: user, instance. Takes the user out of their queue when the search is that instance's.
constexpr const char* kCancelScript = R"lua(
local key = 'tessellon:search:' .. ARGV[1]
local old = redis.call('GET', key)
if old and string.sub(old, string.find(old, ' ') + 1) == ARGV[2] then
  redis.call('LREM', 'tessellon:queue:' .. string.match(old, '^(%d+)'), 0, ARGV[1])
  redis.call('DEL', key)
end
return 0
)lua";

// A password for Redis comes from the environment only, never from the command line.
RedisAddress WithPassword(RedisAddress address) {
  if (const char* password = std::getenv("TESSELLON_REDIS_PASSWORD")) address.password = password;
  return address;
}

bool Failed(const std::optional<RedisValue>& reply) {
  return !reply || reply->kind == RedisValue::Kind::Error;
}

class RedisCoordinationImpl final : public Coordination {
 public:
  RedisCoordinationImpl(boost::asio::io_context& io, const std::string& address,
                        const std::string& name)
      : _self(InstanceIdentity(name)),
        _link(
            io, WithPassword(RedisAddress::Parse(address)), "tessellon:to:" + _self,
            [this](std::string text) {
              if (_events.message) _events.message(text);
            },
            [this] { OnSubscribed(); }),
        _heartbeat(io) {}

  const std::string& Self() const override { return _self; }

  void Start(Events events) override {
    _events = std::move(events);
    Beat();
  }
  void Stop() override {
    _stopped = true;
    _heartbeat.cancel();
  }

  std::size_t OnlineCount(std::size_t here) const override {
    // The total of the last heartbeat, with this instance's part as it is now.
    const auto others = _total >= _hereAtBeat ? _total - _hereAtBeat : 0;
    return others + here;
  }
  bool Alive(const std::string& instance) const override {
    if (instance == _self || _alive.contains(instance)) return true;
    // Until every instance has had the time to beat once (at the start, or after Redis came
    // back), one missing from the list may simply not have beaten yet.
    if (_epoch.empty() || std::chrono::steady_clock::now() < _trustUntil) return true;
    const auto heard = _heard.find(instance);
    return heard != _heard.end() && std::chrono::steady_clock::now() - heard->second < kLifetime;
  }
  void Heard(const std::string& instance) override {
    if (!instance.empty() && !_alive.contains(instance)) {
      _heard[instance] = std::chrono::steady_clock::now();
    }
  }
  bool Reachable() const override { return _reachable && _link.Subscribed(); }

  void Search(const Searcher& who, int32_t boardSize,
              std::function<void(bool, std::optional<SearchPair>)> done) override {
    _link.Command(
        {"EVAL", kSearchScript, "0", GuidText(who.user), std::to_string(boardSize), who.instance},
        [this, done = std::move(done)](std::optional<RedisValue> reply) {
          if (Failed(reply)) {
            Lost(reply);
            return done(false, std::nullopt);
          }
          const auto& words = reply->elements;
          if (words.size() != 4) return done(true, std::nullopt);
          const auto one = ParseGuid(words[0].text);
          const auto two = ParseGuid(words[2].text);
          if (!one || !two) return done(true, std::nullopt);
          done(true, SearchPair{Searcher{*one, words[1].text}, Searcher{*two, words[3].text}});
        });
  }
  void Cancel(const Guid& user) override {
    _link.Command({"EVAL", kCancelScript, "0", GuidText(user), _self},
                  [this](std::optional<RedisValue> reply) {
                    if (Failed(reply)) Lost(reply);
                  });
  }

  void Claim(const Guid& user, const std::string& login,
             std::function<void(std::string, std::string)> done) override {
    _link.Command(
        {"SET", "tessellon:user:" + GuidText(user), _self + " " + login, "EX", "86400", "GET"},
        [this, done = std::move(done)](std::optional<RedisValue> reply) {
          if (Failed(reply)) {
            Lost(reply);
            return done({}, {});
          }
          const auto space = reply->text.find(' ');
          if (reply->kind != RedisValue::Kind::Text || space == std::string::npos) {
            return done({}, {});
          }
          std::string instance = reply->text.substr(0, space);
          if (instance == _self) return done({}, {});  // replaced here: the hub saw to it
          done(std::move(instance), reply->text.substr(space + 1));
        });
  }

  void Send(const std::string& instance, std::string message,
            std::function<void(bool)> done) override {
    _link.Command({"PUBLISH", "tessellon:to:" + instance, std::move(message)},
                  [this, done = std::move(done)](std::optional<RedisValue> reply) {
                    const bool failed = Failed(reply);
                    if (failed) Lost(reply);
                    if (done) done(!failed);
                  });
  }

 private:
  void Beat() {
    if (_stopped) return;
    const std::size_t here = _events.localCount ? _events.localCount() : 0;
    _link.Command({"EVAL", kHeartbeatScript, "0", _self, std::to_string(here),
                   std::to_string(kLifetime.count()), FreshEpoch()},
                  [this, here](std::optional<RedisValue> reply) { OnBeat(reply, here); });
  }

  void OnBeat(const std::optional<RedisValue>& reply, std::size_t here) {
    if (Failed(reply) || reply->elements.size() != 3) {
      Lost(reply);
    } else {
      const auto& parts = reply->elements;
      _total = static_cast<std::size_t>(std::max(0LL, parts[0].integer));
      _hereAtBeat = here;
      std::set<std::string> alive;
      for (const auto& name : parts[2].elements) alive.insert(name.text);
      const bool first = _epoch.empty();
      const bool wasReachable = _reachable;
      const bool newEpoch = !first && parts[1].text != _epoch;
      _epoch = parts[1].text;
      _reachable = true;
      if (!wasReachable && !first) Log("redis answers again");
      if (newEpoch) Log("redis lost its data (restarted): the searches are queued again");
      if (alive != _alive) {
        for (const auto& name : alive) _heard.erase(name);
        _alive = std::move(alive);
        if (_events.membership) _events.membership();
      }
      if (first || newEpoch || !wasReachable) {
        _trustUntil = std::chrono::steady_clock::now() + kLifetime + kHeartbeat;
      }
      if (!first && (newEpoch || !wasReachable) && _events.restored) _events.restored();
    }
    if (_stopped) return;
    _heartbeat.expires_after(kHeartbeat);
    _heartbeat.async_wait([this](const boost::system::error_code& error) {
      if (!error) Beat();
    });
  }

  // Subscribed again after a break: messages sent here meanwhile are lost, so the hub
  // tells its peers again what they may have missed.
  void OnSubscribed() {
    if (_subscriptions++ == 0) return;
    Log("the messages of other instances are heard again");
    if (_events.restored) _events.restored();
  }

  void Lost(const std::optional<RedisValue>& reply) {
    if (reply) {
      Log("redis refused a command: " + reply->text);
      return;
    }
    if (_reachable) Log("redis does not answer");
    _reachable = false;
  }

  static std::string FreshEpoch() {
    unsigned char random[8];
    randombytes_buf(random, sizeof random);
    std::string text;
    for (const unsigned char byte : random) text += std::to_string(byte) + ".";
    return text;
  }

  const std::string _self;
  Events _events;
  RedisLink _link;
  boost::asio::steady_timer _heartbeat;
  bool _stopped = false;
  bool _reachable = false;
  std::size_t _total = 0;
  std::size_t _hereAtBeat = 0;
  std::string _epoch;
  std::set<std::string> _alive;
  std::map<std::string, std::chrono::steady_clock::time_point> _heard;  // not seen alive yet
  std::chrono::steady_clock::time_point _trustUntil;
  int _subscriptions = 0;
};

}  // namespace

std::unique_ptr<Coordination> RedisCoordination(boost::asio::io_context& io,
                                                const std::string& address,
                                                const std::string& name) {
  return std::make_unique<RedisCoordinationImpl>(io, address, name);
}

}  // namespace Tessellon::Server
