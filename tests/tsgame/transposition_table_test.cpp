// The table grows from a small start up to its size in place, keeping what it holds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "transposition_table.h"

namespace TsGame {
namespace {

int ValueOf(Position key) {
  return static_cast<int>(key % 50) - 25;
}

class TranspositionTableTest : public ::testing::Test {
 protected:
  // Stores one more random position (60 bits) with bounds and a line that tell it apart.
  void StoreNext(TranspositionTable& table) {
    const Position key = _random() >> 4;
    table.Store(key, ValueOf(key), ValueOf(key), 3, static_cast<int>(key % 60), 1);
    keys.push_back(key);
  }
  std::vector<Position> Held(const TranspositionTable& table) const {
    std::vector<Position> held;
    for (Position k : keys)
      if (const TableEntry* e = table.Find(k)) {
        EXPECT_EQ(e->lower, ValueOf(k));
        EXPECT_EQ(e->upper, ValueOf(k));
        EXPECT_EQ(e->move, k % 60);
        held.push_back(k);
      }
    return held;
  }
  std::vector<Position> keys;

 private:
  std::mt19937_64 _random{7};
};

TEST_F(TranspositionTableTest, AGrowthKeepsEveryEntryItHeld) {
  TranspositionTable table(size_t{64} << 20);
  const size_t start = table.Bytes();
  // It grows once more than half its entries are in use: four to a bucket of 64 bytes.
  const size_t quiet = start / 64 * 2;
  while (keys.size() < quiet) StoreNext(table);
  ASSERT_EQ(table.Bytes(), start);
  std::vector<Position> before = Held(table);
  while (table.Bytes() == start) {
    before = Held(table);
    StoreNext(table);
  }
  EXPECT_EQ(table.Bytes(), start * 2);
  const std::vector<Position> after = Held(table);
  for (Position k : before) ASSERT_NE(table.Find(k), nullptr) << "lost at the growth: " << k;
  EXPECT_EQ(after.size(), before.size() + 1);
}

// Shared, it takes its full size at once (many doublings in one walk) and keeps what it held.
TEST_F(TranspositionTableTest, SharingKeepsEveryEntryHeld) {
  TranspositionTable table(size_t{64} << 20);
  for (int i = 0; i < 20'000; ++i) StoreNext(table);
  const size_t before = table.Bytes();
  const std::vector<Position> held = Held(table);
  table.Share();
  EXPECT_EQ(table.Bytes(), size_t{64} << 20);
  EXPECT_GE(table.Bytes(), before * 16);
  for (Position k : held) {
    TableEntry entry;
    ASSERT_TRUE(table.Read(k, entry)) << "lost when shared: " << k;
    EXPECT_EQ(entry.lower, ValueOf(k));
    EXPECT_EQ(entry.move, k % 60);
  }
}

// A stop, or the deadline passed, ends the writing of the pages: the table stays one thread's,
// keeps what it held, and a later share completes it.
class CutShareTest : public TranspositionTableTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CutShareTest, LeavesTheTableWholeAndOneThreads) {
  const bool byDeadline = GetParam();
  TranspositionTable table(size_t{16} << 20);
  for (int i = 0; i < 5'000; ++i) StoreNext(table);
  const std::vector<Position> held = Held(table);
  const std::atomic<bool> stop{!byDeadline};
  const auto deadline =
      byDeadline ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point::max();
  EXPECT_FALSE(table.Share(&stop, deadline));
  for (Position k : held) ASSERT_NE(table.Find(k), nullptr) << "lost by a stopped share: " << k;
  EXPECT_TRUE(table.Share());
  EXPECT_TRUE(table.Share(&stop, deadline)) << "a shared table is ready whatever the stop says";
  for (Position k : held) {
    TableEntry entry;
    ASSERT_TRUE(table.Read(k, entry)) << "lost when shared: " << k;
    EXPECT_EQ(entry.lower, ValueOf(k));
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutShareTest, ::testing::Values(false, true),
                         [](const auto& tc) { return tc.param ? "ByTheDeadline" : "ByTheStop"; });

// A clock for Share that reads hour 0 for its first `expireAfter` reads, then hour 2.
int clockReads = 0;
int expireAfter = 0;
std::chrono::steady_clock::time_point CountedNow() {
  const bool early = clockReads++ < expireAfter;
  return std::chrono::steady_clock::time_point(std::chrono::hours(early ? 0 : 2));
}

// On a loaded machine writing the pages of a large table takes a good part of a turn: the clock
// is read at least every 64 KiB of them, and the walk ends at the first read past the deadline.
TEST_F(TranspositionTableTest, SharingReadsTheClockEvery64KiBOfPages) {
  const auto deadline = std::chrono::steady_clock::time_point(std::chrono::hours(1));
  {
    TranspositionTable table(size_t{16} << 20);
    StoreNext(table);
    clockReads = 0;
    expireAfter = 1 << 30;
    EXPECT_TRUE(table.Share(nullptr, deadline, &CountedNow));
    EXPECT_EQ(table.Bytes(), size_t{16} << 20);
    EXPECT_GE(static_cast<size_t>(clockReads), table.Bytes() / (size_t{64} << 10));
  }
  TranspositionTable table(size_t{16} << 20);
  StoreNext(table);
  clockReads = 0;
  expireAfter = 10;
  EXPECT_FALSE(table.Share(nullptr, deadline, &CountedNow));
  EXPECT_EQ(clockReads, 11) << "ends at the first read past the deadline";
  EXPECT_TRUE(table.Share()) << "and a later share goes on";
}

// All the tables of the process take their memory from one budget (set here, and put back after).
class TableBudgetTest : public TranspositionTableTest {
 protected:
  void TearDown() override { SetTableBudget(_before); }

 private:
  size_t _before = TableBudget();
};

// A table stops growing at the budget and replaces entries instead; a table made then starts at a
// page and stays there, shared or not; once the first is gone, its memory serves again.
TEST_F(TableBudgetTest, TablesTogetherStayWithinIt) {
  constexpr size_t kPage = 4096;
  const size_t others = TableBytesHeld();  // of tables made before this test
  SetTableBudget(others + (size_t{4} << 20));
  {
    TranspositionTable first(size_t{64} << 20);
    for (int i = 0; i < 400'000; ++i) StoreNext(first);  // enough to fill 16 MiB
    EXPECT_EQ(first.Bytes(), size_t{4} << 20);
    size_t found = 0;
    for (size_t i = keys.size() - 1000; i < keys.size(); ++i)
      found += first.Find(keys[i]) != nullptr;
    EXPECT_GT(found, 900u) << "full, it replaces entries";
    TranspositionTable second(size_t{64} << 20);
    EXPECT_EQ(second.Bytes(), kPage);
    for (int i = 0; i < 10'000; ++i) StoreNext(second);
    EXPECT_TRUE(second.Share());
    EXPECT_EQ(second.Bytes(), kPage);
    EXPECT_EQ(TableBytesHeld(), others + (size_t{4} << 20) + kPage);
  }
  EXPECT_EQ(TableBytesHeld(), others);
  TranspositionTable third(size_t{64} << 20);
  EXPECT_EQ(third.Bytes(), size_t{1} << 20);
  EXPECT_TRUE(third.Share());
  EXPECT_EQ(third.Bytes(), size_t{4} << 20) << "shared, it takes what the budget allows";
}

TEST_F(TranspositionTableTest, GrowsUpToTheSizeGivenAndNoFurther) {
  constexpr size_t kBytes = size_t{16} << 20;
  TranspositionTable table(kBytes);
  for (int i = 0; i < 1'500'000; ++i) StoreNext(table);
  EXPECT_EQ(table.Bytes(), kBytes);
  // Full, it replaces entries; most of the last ones stored are there.
  size_t found = 0;
  for (size_t i = keys.size() - 1000; i < keys.size(); ++i) found += table.Find(keys[i]) != nullptr;
  EXPECT_GT(found, 900u);
}

// A store that names no line (a search in which every line failed) keeps the line held, whether
// its bounds narrow the entry's or, from a deeper search, replace them.
TEST(TranspositionTable, AStoreWithoutALineKeepsTheLineHeld) {
  TranspositionTable table(size_t{1} << 20);
  const Position key = 12345;
  table.Store(key, -4, 6, 3, 17, 1);
  table.Store(key, -4, 2, 3, kNoMove, 1);
  ASSERT_NE(table.Find(key), nullptr);
  EXPECT_EQ(table.Find(key)->upper, 2);
  EXPECT_EQ(table.Find(key)->move, 17);
  table.Store(key, -8, 0, 5, kNoMove, 1);
  EXPECT_EQ(table.Find(key)->draft, 5);
  EXPECT_EQ(table.Find(key)->lower, -8);
  EXPECT_EQ(table.Find(key)->move, 17);
  table.Store(key, 0, 0, 5, 9, 1);
  EXPECT_EQ(table.Find(key)->move, 9);
}

// Many threads, more than the machine may have processors, store and read eight positions in one
// shared bucket of four entries at once, so that a read often meets a write: every entry read is
// one that was stored whole, and none of them waits forever for another.
TEST(TranspositionTable, ASharedBucketIsNeverReadHalfWritten) {
  TranspositionTable table(64);  // one bucket
  table.Share();
  constexpr int kThreads = 16;
  constexpr int kKeys = 8;
  std::atomic<int> found{0}, torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50'000; ++i) {
        const Position key = Position{1} << 59 | static_cast<Position>((i + t) % kKeys);
        table.Store(key, ValueOf(key), ValueOf(key) + 1, 3, static_cast<int>(key % 60), 1);
        const Position other = Position{1} << 59 | static_cast<Position>((i * 3 + t) % kKeys);
        TableEntry entry;
        if (!table.Read(other, entry)) continue;
        ++found;
        if (entry.lower != ValueOf(other) || entry.upper != ValueOf(other) + 1 ||
            entry.draft != 3 || entry.move != other % 60)
          ++torn;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace TsGame
