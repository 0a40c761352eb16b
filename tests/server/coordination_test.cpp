// The Redis coordination of two instances in one process, on the Redis of with_redis.sh: the
// queue's pairing under a burst from both, searchers that are no longer valid, the liveness of
// instances, and the messages between them.
#include <gtest/gtest.h>
#include <sodium.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "coordination.h"

namespace Tessellon::Server {
namespace {

using namespace std::chrono_literals;

class CoordinationTest : public ::testing::Test {
 protected:
  // When either variable is missing, GTEST_SKIP returns here and the test body does not run;
  // _instances is then empty, so TearDown has nothing to stop.
  void SetUp() override {
    const char* redis = std::getenv("TESSELLON_TEST_REDIS");
    const char* control = std::getenv("TESSELLON_TEST_REDIS_CTL");
    if (!redis || !control) GTEST_SKIP() << "run through with_redis.sh";
    ASSERT_EQ(sodium_init() >= 0, true);
    // Comes before the instances start: a searcher left in the queue by an earlier test could be
    // paired in this one and upset its counts.
    ASSERT_EQ(std::system((std::string(control) + " flush").c_str()), 0);
    for (const char* name : {"one", "two"}) {
      auto coordination = RedisCoordination(_io, redis, name);
      Coordination::Events events;
      events.message = [this, name](const std::string& text) { _received[name].push_back(text); };
      events.localCount = [] { return std::size_t{0}; };
      coordination->Start(events);
      _instances.push_back(std::move(coordination));
    }
    // A searcher is left out when its instance is not taken as alive, so a test begins once both
    // instances see each other.
    ASSERT_TRUE(RunUntil([&] {
      return _instances[0]->Reachable() && _instances[1]->Reachable() &&
             _instances[0]->Alive(_instances[1]->Self()) &&
             _instances[1]->Alive(_instances[0]->Self());
    }));
  }
  void TearDown() override {
    // Stopped while the fixture is still whole: the message handler writes to _received, the first
    // of the three members to be destroyed.
    for (auto& instance : _instances) instance->Stop();
  }

  // Every command sent so far has run: each instance's commands run in order on its link.
  void Settle() {
    int done = 0;
    // The address belongs to neither instance. What counts is that the callback comes, whatever
    // its bool says, since it marks that the commands given earlier to that instance are through.
    for (auto& instance : _instances) instance->Send("nobody#0", "", [&](bool) { ++done; });
    ASSERT_TRUE(RunUntil([&] { return done == 2; }));
  }

  // Runs the io_context until the condition holds; false after the time.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds within = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    // The condition is tried before the clock and before any work, so one that already holds
    // returns true at once, even with no time left.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // run_for leaves the io_context stopped when it runs out of work, and a stopped one returns
      // at once from the next run; restart clears that.
      _io.restart();
      _io.run_for(10ms);
    }
    return true;
  }

  // Declared first, so destroyed last, after the instances that were made on it.
  boost::asio::io_context _io;
  std::vector<std::unique_ptr<Coordination>> _instances;
  std::map<std::string, std::vector<std::string>> _received;
};

TEST_F(CoordinationTest, ABurstFromTwoInstancesPairsEverySearcherExactlyOnce) {
  constexpr int kSearchers = 400;
  std::vector<Guid> users;
  std::map<std::string, int> timesPaired;
  int answers = 0;
  int pairs = 0;
  for (int k = 0; k < kSearchers; ++k) {
    users.push_back(NewGuid());
    Coordination& instance = *_instances[static_cast<std::size_t>(k % 2)];
    // A searcher who has to wait is answered too, without a pair; the one who completes a pair
    // gets both searchers, so half of the answers are empty.
    instance.Search({users.back(), instance.Self()}, 5,
                    [&](bool reached, std::optional<SearchPair> pair) {
                      ++answers;
                      EXPECT_TRUE(reached);
                      if (!pair) return;
                      ++pairs;
                      EXPECT_NE(pair->at(0).user, pair->at(1).user);
                      for (const Searcher& searcher : *pair) {
                        ++timesPaired[GuidText(searcher.user)];
                        EXPECT_TRUE(searcher.instance == _instances[0]->Self() ||
                                    searcher.instance == _instances[1]->Self());
                      }
                    });
  }
  ASSERT_TRUE(RunUntil([&] { return answers == kSearchers; }));
  // Each search leaves at most one player waiting, so 400 make 200 pairs, none twice.
  EXPECT_EQ(pairs, kSearchers / 2);
  // 200 pairs hold 400 places, so a searcher paired twice would leave another out and the map
  // would have 399 names.
  EXPECT_EQ(timesPaired.size(), static_cast<std::size_t>(kSearchers));
  for (const auto& [user, times] : timesPaired) EXPECT_EQ(times, 1) << user;
}

TEST_F(CoordinationTest, SearchersThatNoLongerCountAreLeftOut) {
  struct Case {
    const char* what;
    std::function<void(Coordination& one, Coordination& two, const Guid& first)> between;
    bool paired;
  };
  const std::vector<Case> cases = {
      {"nothing between", [](Coordination&, Coordination&, const Guid&) {}, true},
      {"cancelled by its instance",
       [](Coordination& one, Coordination&, const Guid& first) { one.Cancel(first); }, false},
      {"cancel from another instance does nothing",
       [](Coordination&, Coordination& two, const Guid& first) { two.Cancel(first); }, true},
      {"searching on another size now",
       [](Coordination& one, Coordination&, const Guid& first) {
         // The new search takes the place of the one on size 4, so second, searching on 4, finds
         // nobody.
         one.Search({first, one.Self()}, 6, [](bool, std::optional<SearchPair>) {});
       },
       false},
  };
  for (const auto& test : cases) {
    Coordination& one = *_instances[0];
    Coordination& two = *_instances[1];
    const Guid first = NewGuid();
    const Guid second = NewGuid();
    int answers = 0;
    std::optional<SearchPair> result;
    one.Search({first, one.Self()}, 4, [&](bool, std::optional<SearchPair> pair) {
      ++answers;
      EXPECT_FALSE(pair) << test.what;
    });
    ASSERT_TRUE(RunUntil([&] { return answers == 1; })) << test.what;
    test.between(one, two, first);
    // Cancel gives no answer to wait for, and each instance has its own link, so without this the
    // search below could overtake it.
    Settle();
    two.Search({second, two.Self()}, 4, [&](bool, std::optional<SearchPair> pair) {
      ++answers;
      result = pair;
    });
    ASSERT_TRUE(RunUntil([&] { return answers == 2; })) << test.what;
    EXPECT_EQ(result.has_value(), test.paired) << test.what;
    if (result) {
      EXPECT_EQ(result->at(0).user, first) << "the one who waited longer comes first";
      EXPECT_EQ(result->at(0).instance, one.Self());
      EXPECT_EQ(result->at(1).user, second);
    }
    // Whoever is left waiting leaves, for the next case.
    one.Cancel(first);
    // Each cancel goes through the instance that searched, since one from the other does nothing,
    // as the third case shows.
    two.Cancel(second);
    Settle();
  }
}

TEST_F(CoordinationTest, ASearcherOfAnInstanceThatDoesNotRunIsDropped) {
  Coordination& one = *_instances[0];
  int answers = 0;
  std::optional<SearchPair> result;
  const auto count = [&](bool reached, std::optional<SearchPair> pair) {
    EXPECT_TRUE(reached);
    ++answers;
    // An empty answer does not overwrite a pair, so a pair given to either search is still seen
    // below.
    if (pair) result = pair;
  };
  // This searcher waits under the name of an instance that does not run. The second search must
  // drop that entry and wait itself, so both answers are empty.
  one.Search({NewGuid(), "gone#00000000"}, 4, count);
  one.Search({NewGuid(), one.Self()}, 4, count);
  ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
  EXPECT_FALSE(result) << "paired with a player of an instance that is gone";
  // Taken for gone too, once every instance has had the time to beat once.
  EXPECT_TRUE(RunUntil([&] { return !one.Alive("gone#00000000"); }));
  EXPECT_TRUE(one.Alive(_instances[1]->Self()));
}

TEST_F(CoordinationTest, AMessageReachesTheInstanceItIsSentTo) {
  // The listener subscribes on a thread of its own: sent again until it is there (bounded).
  bool sent = false;
  for (int attempt = 0; attempt < 50 && _received["two"].empty(); ++attempt) {
    _instances[0]->Send(_instances[1]->Self(), "for two", [&](bool ok) { sent = ok; });
    RunUntil([&] { return !_received["two"].empty(); }, 200ms);
  }
  ASSERT_FALSE(_received["two"].empty());
  EXPECT_TRUE(sent);
  // Repeated sends may have arrived more than once, so the first text is checked and not how many
  // came.
  EXPECT_EQ(_received["two"].front(), "for two");
  EXPECT_TRUE(_received["one"].empty());
}

}  // namespace
}  // namespace Tessellon::Server
