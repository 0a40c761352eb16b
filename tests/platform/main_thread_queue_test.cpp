/*
 * Checks an action queue filled by Enqueue and emptied by Drain, which runs the waiting actions in
 * order on the calling thread. Single-threaded cases fix what happens when an action adds another,
 * throws or is empty. The last case lets four producers add while the test's own thread drains.
 */
#include "platform/main_thread_queue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Platform {
namespace {

using ::testing::ElementsAre;

TEST(MainThreadQueueTest, DrainRunsInOrderIncludingActionsAddedDuringTheDrain) {
  MainThreadQueue queue;
  std::vector<int> ran;
  int hooks = 0;
  queue.Enqueue([&] {
    ran.push_back(1);
    // Enqueued from inside a running action, 3 lands behind the waiting 2, and the same Drain
    // still reaches it.
    queue.Enqueue([&] { ran.push_back(3); });
  });
  queue.Enqueue([&] { ran.push_back(2); });
  queue.Drain([&] { ++hooks; });
  EXPECT_THAT(ran, ElementsAre(1, 2, 3));
  EXPECT_EQ(hooks, 3);  // once before each action
  EXPECT_TRUE(queue.Empty());
}

TEST(MainThreadQueueTest, AnErrorEndsTheDrainAndLeavesTheRestQueued) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Enqueue([&] { ran.push_back(1); });
  queue.Enqueue([] { throw std::runtime_error("boom"); });
  queue.Enqueue([&] { ran.push_back(3); });
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  EXPECT_THAT(ran, ElementsAre(1));
  EXPECT_EQ(queue.Count(), 1u);  // the failing action has left the queue
  queue.Drain();
  EXPECT_THAT(ran, ElementsAre(1, 3));
}

TEST(MainThreadQueueTest, AnEmptyActionIsRefused) {
  MainThreadQueue queue;
  EXPECT_THROW(queue.Enqueue(nullptr), std::invalid_argument);
  EXPECT_TRUE(queue.Empty());
}

// Several threads add while the owner drains: every action runs once, and each thread's
// actions run in the order that thread added them.
TEST(MainThreadQueueTest, AdditionsFromSeveralThreadsAtOnce) {
  constexpr int kThreads = 4, kEach = 2000;
  MainThreadQueue queue;
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      // Captures t and i by value, as both change before the action runs. The vectors need no
      // lock: actions touch them inside Drain, on the test's thread.
      for (int i = 0; i < kEach; ++i) queue.Enqueue([&seen, t, i] { seen[t].push_back(i); });
      ++finished;
    });
  while (finished < kThreads) queue.Drain();
  for (auto& p : producers) p.join();
  // A producer can add its last actions after the loop's final Drain began and then raise
  // finished, so leftovers are possible here.
  queue.Drain();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

}  // namespace
}  // namespace Platform
