// One instance alone: its own queues, its own count, no other instance to send to.
#include <sodium.h>

#include <deque>
#include <map>
#include <unordered_map>

#include "coordination.h"

namespace Tessellon::Server {
namespace {

class MemoryCoordination final : public Coordination {
 public:
  // The random suffix from InstanceIdentity makes Self differ from the plain name given.
  explicit MemoryCoordination(const std::string& name) : _self(InstanceIdentity(name)) {}

  const std::string& Self() const override { return _self; }
  void Start(Events) override {}
  void Stop() override {}

  std::size_t OnlineCount(std::size_t here) const override { return here; }
  bool Alive(const std::string& instance) const override { return instance == _self; }
  bool Reachable() const override { return true; }
  void Heard(const std::string&) override {}

  void Search(const Searcher& who, int32_t boardSize,
              std::function<void(bool, std::optional<SearchPair>)> done) override {
    // A player waits in one queue at most, so searching again moves them, even to the back of the
    // same queue.
    Cancel(who.user);
    auto& queue = _queues[boardSize];
    queue.push_back(who.user);
    _sizeOf[who.user] = boardSize;
    // With a queue of 7 waiting on board size 5, a search by 9 pairs 7 with 9, the longer waiting
    // first. The callback runs before Search returns, after the queues are updated.
    if (queue.size() < 2) return done(true, std::nullopt);
    SearchPair pair{Searcher{queue[0], _self}, Searcher{queue[1], _self}};
    queue.pop_front();
    queue.pop_front();
    _sizeOf.erase(pair[0].user);
    _sizeOf.erase(pair[1].user);
    done(true, pair);
  }
  void Cancel(const Guid& user) override {
    const auto it = _sizeOf.find(user);
    if (it == _sizeOf.end()) return;
    // _sizeOf names the one queue to look in; both must change together.
    std::erase(_queues[it->second], user);
    _sizeOf.erase(it);
  }

  void Claim(const Guid&, const std::string&,
             std::function<void(std::string, std::string)> done) override {
    done({}, {});
  }

  // The callback may be empty, hence the test.
  void Send(const std::string&, std::string, std::function<void(bool)> done) override {
    if (done) done(false);  // no other instance
  }

 private:
  struct Hash {
    std::size_t operator()(const Guid& guid) const noexcept {
      return std::hash<std::string>()(GuidText(guid));
    }
  };
  const std::string _self;
  std::map<int32_t, std::deque<Guid>> _queues;
  // Holds an entry for exactly the players waiting in _queues.
  std::unordered_map<Guid, int32_t, Hash> _sizeOf;
};

}  // namespace

// Appends "#" and 8 random hex digits, so a restart under the same name is told apart from the
// earlier run. The byte 0xA7 becomes "a7". libsodium must be initialised first, as main does.
std::string InstanceIdentity(const std::string& name) {
  unsigned char random[4];
  randombytes_buf(random, sizeof random);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string identity = name + "#";
  for (const unsigned char byte : random) {
    identity += kHex[byte >> 4];
    identity += kHex[byte & 15];
  }
  return identity;
}

std::unique_ptr<Coordination> InMemoryCoordination(const std::string& name) {
  return std::make_unique<MemoryCoordination>(name);
}

}  // namespace Tessellon::Server
