// Bounds on the value of positions already searched, keyed by the canonical position itself (a
// position fits in 60 bits, so a hit is never a collision). Buckets of four entries fill one cache
// line; a new entry replaces the one that cost the least to compute.
//
// Threads: by default one thread uses the table. Once shared (Share), any number of threads may
// Read, Store and Prefetch at once: one writer at a time per bucket, readers never wait for each
// other and read again when a write came between (a sequence number per bucket), and the table no
// longer grows.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "geometry.h"

namespace TsGame {

// Every table of the process takes its memory from one budget: a table that would pass it grows
// no further and replaces entries instead, so that many tables search slower rather than run the
// process out of memory. A new table takes at least one page even past the budget. No limit
// unless one is set (the library sets one, see tsgame.h).
void SetTableBudget(size_t bytes);
size_t TableBudget();
// The memory the tables of the process hold now.
size_t TableBytesHeld();

inline constexpr uint8_t kExactDraft = 255;  // the bounds come from an unlimited search
inline constexpr uint8_t kNoMove = 255;

struct TableEntry {
  Position key = 0;  // canonical position with bit 63 set; 0 when empty
  int8_t lower = 0;
  int8_t upper = 0;
  uint8_t draft = 0;
  uint8_t move = kNoMove;  // best line in the canonical orientation
  uint8_t work = 0;        // log2 of the nodes the entry cost
  uint8_t padding = 0;
  uint16_t sequence = 0;  // the first entry's: its bucket's writes while the table is shared
};
static_assert(sizeof(TableEntry) == 16);

class TranspositionTable {
 public:
  explicit TranspositionTable(size_t bytes);
  ~TranspositionTable();
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;
  // Memory in use now; it grows up to the size given, never beyond.
  size_t Bytes() const { return _bucketCount * sizeof(Bucket); }
  // The entry of `key`, or null; not while the table is shared.
  const TableEntry* Find(Position key) const {
    const Bucket& bucket = _buckets[Index(key)];
    for (const TableEntry& e : bucket.entries)
      if (e.key == (key | kUsedBit)) return &e;
    return nullptr;
  }
  // A copy of the entry of `key` into `entry`; false when there is none. (Inline: the search
  // reads the table several times a node.)
  bool Read(Position key, TableEntry& entry) const {
    if (_shared) return ReadShared(key, entry);
    const TableEntry* found = Find(key);
    if (found) entry = *found;
    return found != nullptr;
  }
  void Prefetch(Position key) const { __builtin_prefetch(&_buckets[Index(key)]); }
  void Store(Position key, int lower, int upper, int draft, int move, uint64_t nodes) {
    Bucket& bucket = _buckets[Index(key)];
    if (_shared) return StoreShared(bucket, key, lower, upper, draft, move, nodes);
    StoreInBucket(bucket, key, lower, upper, draft, move, nodes);
  }
  // From now on several threads may use the table at once. The table takes its full size first
  // (as far as the budget allows), and every page of it is written. A `stop` set meanwhile, or
  // the `deadline`, ends that early: Share returns false, the table is still one thread's, and a
  // later Share goes on where it stopped. Both are read at least every 64 KiB of pages, from
  // `now` (the steady clock but in tests).
  using ClockRead = std::chrono::steady_clock::time_point (*)();
  bool Share(
      const std::atomic<bool>* stop = nullptr,
      std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
      ClockRead now = &std::chrono::steady_clock::now);

 private:
  struct alignas(64) Bucket {
    TableEntry entries[4];
  };
  static constexpr Position kUsedBit = Position{1} << 63;  // set in every used entry's key
  size_t Index(Position key) const {
    // The high bits of a multiplicative hash: canonical positions differ mostly in low bits.
    // (Shifted in two steps: a table of one bucket shifts by all 64 bits.)
    return static_cast<size_t>(((key * 0x9E3779B97F4A7C15ull) >> 1) >> _shiftAfterOne);
  }
  bool Allocate(size_t buckets);
  // To `count` buckets, a power of two above the count now: no further than the budget allows,
  // nor than the system gives; where it can grow no more, it stays as it is from then on.
  void Grow(size_t count);
  bool ReadShared(Position key, TableEntry& entry) const;
  void StoreShared(Bucket& bucket, Position key, int lower, int upper, int draft, int move,
                   uint64_t nodes);
  void StoreInBucket(Bucket& bucket, Position key, int lower, int upper, int draft, int move,
                     uint64_t nodes);
  static std::atomic_ref<uint16_t> Sequence(const Bucket& bucket) {
    return std::atomic_ref<uint16_t>(const_cast<uint16_t&>(bucket.entries[0].sequence));
  }
  // A field read or written whole (threads may meet on it while the table is shared).
  template <typename T>
  static T Get(const T& field) {
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_acquire);
  }
  template <typename T>
  static void Put(T& field, T value) {
    std::atomic_ref<T>(field).store(value, std::memory_order_release);
  }
  bool _shared = false;
  Bucket* _buckets = nullptr;
  size_t _bucketCount = 0;
  int _shiftAfterOne = 63;  // 64 - log2(buckets), less the first step of one
  size_t _maxBuckets = 1;
  size_t _filled = 0;   // entries in use
  size_t _written = 0;  // bytes from the start whose pages Share has written
};

}  // namespace TsGame
