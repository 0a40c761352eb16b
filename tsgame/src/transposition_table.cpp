#include "transposition_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <thread>

#include <sys/mman.h>

namespace TsGame {

namespace {

constexpr size_t kFirstBuckets = size_t{1} << 14;  // 1 MiB
constexpr size_t kLeastBuckets = 64;               // a page: what a table takes past the budget

std::atomic<size_t> budget{SIZE_MAX};
std::atomic<size_t> held{0};

// Takes `bytes` from the budget; false, taking nothing, when that would pass it (unless `always`).
bool Take(size_t bytes, bool always = false) {
  const size_t limit = budget.load(std::memory_order_relaxed);
  size_t now = held.load(std::memory_order_relaxed);
  do {
    if (!always && (now > limit || bytes > limit - now)) return false;
  } while (!held.compare_exchange_weak(now, now + bytes, std::memory_order_relaxed));
  return true;
}

void Give(size_t bytes) {
  held.fetch_sub(bytes, std::memory_order_relaxed);
}
// How much the table grows at a time: twofold, as fresh memory is slow to clear.
// Measured: the empty 5x5 board in 5-11% less time than growing fourfold (engine notes).
constexpr size_t kGrowth = 2;

// A thread that finds a bucket being written spins a little, then hands its processor on at every
// further try: with more threads than free processors, the writer it waits for may be the thread
// the system has put aside, and spinning on would only delay it.
constexpr int kSpinsBeforeYield = 64;
class BucketWait {
 public:
  void operator()() {
    if (++_spins > kSpinsBeforeYield) std::this_thread::yield();
  }

 private:
  int _spins = 0;
};

}  // namespace

void SetTableBudget(size_t bytes) {
  budget.store(bytes, std::memory_order_relaxed);
}

size_t TableBudget() {
  return budget.load(std::memory_order_relaxed);
}

size_t TableBytesHeld() {
  return held.load(std::memory_order_relaxed);
}

TranspositionTable::TranspositionTable(size_t bytes) {
  // A power of two of buckets, at least one.
  size_t count = 1;
  while (count * 2 * sizeof(Bucket) <= bytes) count *= 2;
  _maxBuckets = count;
  // 1 MiB, or less where the budget is short: a page at the least.
  size_t first = std::min(count, kFirstBuckets);
  while (first > kLeastBuckets && !Take(first * sizeof(Bucket))) first /= 2;
  if (first <= kLeastBuckets) Take(first * sizeof(Bucket), true);
  if (!Allocate(first)) {
    Give(first * sizeof(Bucket));
    throw std::bad_alloc();
  }
}

TranspositionTable::~TranspositionTable() {
  munmap(_buckets, Bytes());
  Give(Bytes());
}

bool TranspositionTable::Allocate(size_t count) {
  // Anonymous pages come zeroed. Huge pages (where the system offers them) spare the
  // translation misses of random probes.
  const size_t size = count * sizeof(Bucket);
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  madvise(memory, size, MADV_HUGEPAGE);
  _buckets = static_cast<Bucket*>(memory);
  _bucketCount = count;
  _shiftAfterOne = 63 - std::countr_zero(count);
  _filled = 0;
  return true;
}

bool TranspositionTable::ReadShared(Position key, TableEntry& entry) const {
  // The bucket's sequence number is odd while a writer holds it and grows with every write: a
  // read that saw the same even number before and after saw no write. (The fields are read with
  // acquire and written with release, so a read that saw a field of a write sees its number.)
  const Bucket& bucket = _buckets[Index(key)];
  const auto sequence = Sequence(bucket);
  BucketWait wait;
  for (;; wait()) {
    const uint16_t before = sequence.load(std::memory_order_acquire);
    if (before & 1) continue;
    bool found = false;
    for (const TableEntry& e : bucket.entries) {
      if (Get(e.key) != (key | kUsedBit)) continue;
      entry.key = key | kUsedBit;
      entry.lower = Get(e.lower);
      entry.upper = Get(e.upper);
      entry.draft = Get(e.draft);
      entry.move = Get(e.move);
      entry.work = Get(e.work);
      found = true;
      break;
    }
    if (sequence.load(std::memory_order_relaxed) == before) return found;
  }
}

void TranspositionTable::StoreShared(Bucket& bucket, Position key, int lower, int upper, int draft,
                                     int move, uint64_t nodes) {
  const auto sequence = Sequence(bucket);
  uint16_t even = sequence.load(std::memory_order_relaxed);
  for (BucketWait wait;; wait()) {
    if (!(even & 1) && sequence.compare_exchange_weak(even, static_cast<uint16_t>(even + 1),
                                                      std::memory_order_acquire))
      break;
    even = sequence.load(std::memory_order_relaxed);
  }
  StoreInBucket(bucket, key, lower, upper, draft, move, nodes);
  sequence.store(static_cast<uint16_t>(even + 2), std::memory_order_release);
}

bool TranspositionTable::Share(const std::atomic<bool>* stop,
                               std::chrono::steady_clock::time_point deadline, ClockRead now) {
  if (_shared) return true;
  // Straight to the full size: one walk over the entries held rather than one per doubling.
  if (_bucketCount < _maxBuckets) Grow(_maxBuckets);
  // Every page is written now, while one thread holds the table: a search, and the stop that
  // ends it, then never wait on the system clearing a fresh page (thousands of them can come
  // between two looks at the stop). The stop and the clock are read here too, every 64 KiB: on a
  // loaded machine the pages of a large table take a good part of a turn, and with 40 engines of
  // 4 threads on 15 cores 2 MiB of fresh pages took up to 0.2 s, a turn of 1 s running to 1.2 s.
  constexpr size_t kPage = 4096;
  constexpr size_t kPagesPerLook = 16;
  const bool timed = deadline != std::chrono::steady_clock::time_point::max();
  auto* bytes = reinterpret_cast<volatile unsigned char*>(_buckets);
  for (size_t page = 0; _written < Bytes(); _written += kPage, ++page) {
    if (page % kPagesPerLook == 0 &&
        ((stop && stop->load(std::memory_order_relaxed)) || (timed && now() >= deadline)))
      return false;
    bytes[_written] = bytes[_written];
  }
  _shared = true;
  return true;
}

void TranspositionTable::StoreInBucket(Bucket& bucket, Position key, int lower, int upper,
                                       int draft, int move, uint64_t nodes) {
  const uint8_t work = static_cast<uint8_t>(std::bit_width(nodes));
  TableEntry* slot = nullptr;
  for (TableEntry& e : bucket.entries) {
    if (e.key == (key | kUsedBit)) {
      slot = &e;
      break;
    }
  }
  if (slot) {
    // Same position: bounds of equal standing narrow each other, a deeper search replaces; a
    // store without a line keeps the one held.
    if (slot->draft == draft) {
      lower = std::max<int>(lower, slot->lower);
      upper = std::min<int>(upper, slot->upper);
    } else if (slot->draft > draft) {
      return;
    }
    if (move == kNoMove) move = slot->move;
  } else {
    if (_bucketCount < _maxBuckets && _filled * 2 > _bucketCount * 4) {
      Grow(std::min(_maxBuckets, _bucketCount * kGrowth));
      StoreInBucket(_buckets[Index(key)], key, lower, upper, draft, move, nodes);
      return;
    }
    slot = &bucket.entries[0];
    for (TableEntry& e : bucket.entries) {
      if (e.key == 0) {
        slot = &e;
        if (!_shared) ++_filled;  // a shared table is at its full size: no need to count
        break;
      }
      if (std::pair(e.draft, e.work) < std::pair(slot->draft, slot->work)) slot = &e;
    }
  }
  // Each field written whole, as readers of a shared table read them.
  Put(slot->key, key | kUsedBit);
  Put(slot->lower, static_cast<int8_t>(lower));
  Put(slot->upper, static_cast<int8_t>(upper));
  Put(slot->draft, static_cast<uint8_t>(draft));
  Put(slot->move, static_cast<uint8_t>(move));
  Put(slot->work, work);
}

void TranspositionTable::Grow(size_t newCount) {
  // The table starts small and doubles when half full, so a small board never pays for
  // clearing memory it does not need. It grows in place: the mapping is extended (its
  // pages are moved, not copied, and the new ones come zeroed), so the memory in use never
  // exceeds the largest table.
  const size_t oldCount = _bucketCount;
  // As far as the budget allows: the largest power of two that fits.
  while (newCount > oldCount && !Take((newCount - oldCount) * sizeof(Bucket))) newCount /= 2;
  if (newCount <= oldCount) {
    _maxBuckets = oldCount;  // go on replacing entries in the table there is
    return;
  }
  void* memory =
      mremap(_buckets, oldCount * sizeof(Bucket), newCount * sizeof(Bucket), MREMAP_MAYMOVE);
  if (memory == MAP_FAILED) {
    // No memory to grow into: likewise.
    Give((newCount - oldCount) * sizeof(Bucket));
    _maxBuckets = oldCount;
    return;
  }
  madvise(memory, newCount * sizeof(Bucket), MADV_HUGEPAGE);
  _buckets = static_cast<Bucket*>(memory);
  _bucketCount = newCount;
  _shiftAfterOne = 63 - std::countr_zero(newCount);
  // The index is the hash's high bits, so the entries of bucket b now belong in the buckets
  // whose index starts with b's bits: b itself or above. Walking down from the top moves each
  // bucket's entries before anything is placed where it stood.
  for (size_t b = oldCount; b-- > 0;) {
    const Bucket old = _buckets[b];
    _buckets[b] = Bucket{};
    for (const TableEntry& e : old.entries) {
      if (e.key == 0) continue;
      for (TableEntry& slot : _buckets[Index(e.key & ~kUsedBit)].entries)
        if (slot.key == 0) {
          slot = e;
          break;
        }
    }
  }
}

}  // namespace TsGame
