/*
 * Tests of a table from event names to listeners, each a method bound to an object. Many cases
 * register small recording objects, broadcast, and compare one shared list of calls with the
 * expected order; the error cases check that the exception comes and that the table stays as it
 * was. An entry lives from the first listener added to the last one removed, and its listeners'
 * signature fixes what may be added or broadcast. The later cases cover threads, a table changed
 * during a broadcast, and a component destroyed while still registered.
 */
#include "platform/event_bus.h"

#include "test_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Points at a list owned elsewhere, so several probes write into one sequence and the order across
// objects can be compared.
struct Probe {
  std::vector<std::string>* calls;
  std::string name;
  void A() { calls->push_back(name + ".A"); }
  void B() { calls->push_back(name + ".B"); }
  // Records before it throws, so a test can tell that the listener was reached.
  void Throw() {
    calls->push_back(name + ".Throw");
    throw std::runtime_error("listener failed");
  }
  void WithText(std::string text) { calls->push_back(name + ".WithText " + text); }
};

class EventBusTest : public ::testing::Test {
 protected:
  EventBus bus;
  std::vector<std::string> calls;
  Probe p{&calls, "p"};
  Probe q{&calls, "q"};
};

TEST_F(EventBusTest, ListenersRunInTheOrderAddedAndDuplicatesRunTwice) {
  bus.AddListener("E", Listener::Of(&q, &Probe::A));
  bus.AddListener("E", Listener::Of(&p, &Probe::B));
  bus.AddListener("E", Listener::Of(&q, &Probe::A));
  bus.Broadcast("E", BroadcastMode::DontRequireListener);
  EXPECT_THAT(calls, ElementsAre("q.A", "p.B", "q.A"));
}

// RemoveListener is given a newly built value, not a handle from AddListener, so removal rests on
// this equality.
TEST_F(EventBusTest, EqualityIsSameMethodOfSameObject) {
  EXPECT_EQ(Listener::Of(&p, &Probe::A), Listener::Of(&p, &Probe::A));
  EXPECT_FALSE(Listener::Of(&p, &Probe::A) == Listener::Of(&q, &Probe::A));
  EXPECT_FALSE(Listener::Of(&p, &Probe::A) == Listener::Of(&p, &Probe::B));
}

TEST_F(EventBusTest, RemovingWithAFreshValueRemovesTheEqualListenerAndTheEntryWithTheLast) {
  bus.AddListener("E", Listener::Of(&p, &Probe::A));
  bus.AddListener("E", Listener::Of(&q, &Probe::A));
  bus.RemoveListener("E", Listener::Of(&p, &Probe::A));
  EXPECT_EQ(bus.ListenerCount("E"), 1u);
  // Silent because the entry still exists; without an entry the same call throws, as the end of
  // this test shows.
  bus.RemoveListener("E", Listener::Of(&p, &Probe::B));  // not held: nothing changes
  EXPECT_EQ(bus.ListenerCount("E"), 1u);
  bus.RemoveListener("E", Listener::Of(&q, &Probe::A));
  EXPECT_FALSE(bus.HasEntry("E"));
  // The entry is gone, so a second removal is the no-entry error.
  EXPECT_THROW(bus.RemoveListener("E", Listener::Of(&q, &Probe::A)), ListenerError);
}

TEST_F(EventBusTest, RemovingFromAnEventWithoutAnEntryIsAnError) {
  EXPECT_THROW(bus.RemoveListener("NEVER_ADDED", Listener::Of(&p, &Probe::A)), ListenerError);
}

TEST_F(EventBusTest, AddingAnotherSignatureIsAnErrorAndLeavesTheEntryAsItWas) {
  bus.AddListener("E", Listener::Of(&p, &Probe::A));
  EXPECT_THROW(bus.AddListener("E", Listener::Of(&p, &Probe::WithText)), ListenerError);
  EXPECT_EQ(bus.ListenerCount("E"), 1u);
  // Another event may hold the other signature.
  bus.AddListener("F", Listener::Of(&p, &Probe::WithText));
  bus.Broadcast("F", std::string("x"));
  EXPECT_THAT(calls, ElementsAre("p.WithText x"));
}

TEST_F(EventBusTest, BroadcastModesWithoutAnEntry) {
  EXPECT_NO_THROW(bus.Broadcast("NONE", BroadcastMode::DontRequireListener));
  EXPECT_THROW(bus.Broadcast("NONE", BroadcastMode::RequireListener), BroadcastError);
  EXPECT_THROW(bus.Broadcast("NONE"), BroadcastError);  // no mode named: a listener is required
  // None of the three calls may leave an empty entry behind as a side effect of looking the name
  // up.
  EXPECT_FALSE(bus.HasEntry("NONE"));
}

TEST_F(EventBusTest, BroadcastWithArgumentsOfAnotherSignatureIsAnError) {
  bus.AddListener("E", Listener::Of(&p, &Probe::A));
  // The signature is checked before any listener runs, which is why the list stays empty.
  EXPECT_THROW(bus.Broadcast("E", std::string("x")), BroadcastError);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(EventBusTest, AnErrorFromAListenerReachesTheBroadcasterAndSkipsTheRest) {
  bus.AddListener("E", Listener::Of(&p, &Probe::A));
  bus.AddListener("E", Listener::Of(&p, &Probe::Throw));
  bus.AddListener("E", Listener::Of(&q, &Probe::A));
  EXPECT_THROW(bus.Broadcast("E", BroadcastMode::DontRequireListener), std::runtime_error);
  EXPECT_THAT(calls, ElementsAre("p.A", "p.Throw"));
}

// A listener that changes the table during a broadcast: the broadcast keeps the listeners it
// began with.
struct Mutator {
  EventBus* bus;
  Probe* late;
  std::vector<std::string>* calls;
  // Calls back into the bus from inside a broadcast, so the bus can't hold a plain mutex while it
  // runs its listeners.
  void AddAndRemove() {
    calls->push_back("mutator");
    bus->AddListener("E", Listener::Of(late, &Probe::B));
    bus->RemoveListener("E", Listener::Of(late, &Probe::A));
  }
};

// The first broadcast begins with mutator and q.A; mutator adds q.B and removes q.A, yet q.A still
// runs. The table then holds mutator and q.B, which the second broadcast calls.
TEST_F(EventBusTest, ABroadcastCallsTheListenersHeldWhenItBegins) {
  Mutator m{&bus, &q, &calls};
  bus.AddListener("E", Listener::Of(&m, &Mutator::AddAndRemove));
  bus.AddListener("E", Listener::Of(&q, &Probe::A));
  bus.Broadcast("E");
  EXPECT_THAT(calls, ElementsAre("mutator", "q.A"));
  calls.clear();
  bus.Broadcast("E");
  EXPECT_THAT(calls, ElementsAre("mutator", "q.B"));  // the q.B added meanwhile waits
}

TEST_F(EventBusTest, ErrorTextsNameTheEvent) {
  try {
    bus.Broadcast("MUSIC_CHANGED");
    FAIL();
  } catch (const BroadcastError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("\"MUSIC_CHANGED\""));
  }
}

struct ThreadProbe {
  // Starts as the id of no thread, so a listener that never ran fails the comparison.
  std::thread::id heardOn;
  void Hear() { heardOn = std::this_thread::get_id(); }
};

TEST_F(EventBusTest, ListenersRunOnTheBroadcastersThread) {
  ThreadProbe probe;
  bus.AddListener("MatchUpdated", Listener::Of(&probe, &ThreadProbe::Hear));
  std::thread::id online;
  std::thread([&] {
    online = std::this_thread::get_id();
    bus.Broadcast("MatchUpdated", BroadcastMode::DontRequireListener);
  }).join();
  EXPECT_EQ(probe.heardOn, online);
}

struct Counter {
  std::atomic<int> heard{0};
  void Hear() { heard.fetch_add(1, std::memory_order_relaxed); }
};

// Listeners added and removed on one thread while another broadcasts: the table is read and
// changed under its lock only (ThreadSanitizer runs this), every broadcast reaches the listener
// held all along exactly once, and the table ends as it began.
TEST_F(EventBusTest, ListenersComeAndGoWhileAnotherThreadBroadcasts) {
  constexpr int kBroadcasts = 3000;
  constexpr int kChanges = 3000;
  Counter steady;
  Counter passing[4];
  bus.AddListener("E", Listener::Of(&steady, &Counter::Hear));
  // Holds the broadcaster back until this thread is ready, so that broadcasts and changes overlap.
  std::atomic<bool> go{false};
  std::thread broadcaster([&] {
    while (!go.load()) {
    }
    for (int i = 0; i < kBroadcasts; ++i) bus.Broadcast("E");
  });
  go.store(true);
  for (int i = 0; i < kChanges; ++i) {
    Counter& c = passing[i % 4];
    bus.AddListener("E", Listener::Of(&c, &Counter::Hear));
    if (i % 3 != 0) bus.RemoveListener("E", Listener::Of(&c, &Counter::Hear));
    // Undoes the add left standing two steps earlier, as (i + 2) % 4 equals (i - 2) % 4: i = 0
    // adds passing[0], i = 2 removes passing[0] again. The steady listener keeps the entry alive,
    // so no removal meets the no-entry error.
    if (i % 3 == 2) bus.RemoveListener("E", Listener::Of(&passing[(i + 2) % 4], &Counter::Hear));
  }
  broadcaster.join();
  EXPECT_EQ(steady.heard.load(), kBroadcasts);
  // Each passing listener is held at most as often as it was added more than removed.
  for (int i = 0; i < kChanges; ++i)
    for (Counter& c : passing) bus.RemoveListener("E", Listener::Of(&c, &Counter::Hear));
  EXPECT_EQ(bus.ListenerCount("E"), 1u);
}

struct Hearer : Component {
  std::vector<std::string>* calls = nullptr;
  void Hear() { calls->push_back("hearer"); }
};

TEST_F(EventBusTest, AComponentDestroyedWithoutRemovingItsListenerIsSkipped) {
  Testing::TestApp t;
  auto& object = t.scene().CreateObject("Hearer");
  auto& hearer = object.Add<Hearer>();
  hearer.calls = &calls;
  bus.AddListener("E", Listener::Of(&hearer, &Hearer::Hear));
  bus.AddListener("E", Listener::Of(&p, &Probe::A));
  bus.Broadcast("E");
  object.Destroy();
  // The frame lets the destruction finish before the next broadcast. That one yields only p.A, so
  // a skipped listener doesn't stop those after it.
  t.app.RunFrame();
  bus.Broadcast("E");  // no call into the freed component
  EXPECT_THAT(calls, ElementsAre("hearer", "p.A", "p.A"));
}

}  // namespace
}  // namespace Platform
