// Bounds on the value of positions already searched, keyed by the canonical position itself (a
// position fits in 60 bits, so a hit is never a collision). Buckets of four entries fill one cache
// line; a new entry replaces the one that cost the least to compute. Not thread-safe: one table
// per searching instance.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "geometry.h"

namespace TsGame {

inline constexpr uint8_t kExactDraft = 255;  // the bounds come from an unlimited search
inline constexpr uint8_t kNoMove = 255;

struct TableEntry {
  Position key = 0;  // canonical position with bit 63 set; 0 when empty
  int8_t lower = 0;
  int8_t upper = 0;
  uint8_t draft = 0;
  uint8_t move = kNoMove;  // best line in the canonical orientation
  uint8_t work = 0;        // log2 of the nodes the entry cost
  uint8_t padding[3] = {};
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
  const TableEntry* Find(Position key) const {
    const Bucket& bucket = _buckets[Index(key)];
    for (const TableEntry& e : bucket.entries)
      if (e.key == (key | kUsedBit)) return &e;
    return nullptr;
  }
  void Prefetch(Position key) const { __builtin_prefetch(&_buckets[Index(key)]); }
  void Store(Position key, int lower, int upper, int draft, int move, uint64_t nodes);

 private:
  struct alignas(64) Bucket {
    TableEntry entries[4];
  };
  static constexpr Position kUsedBit = Position{1} << 63;  // set in every used entry's key
  size_t Index(Position key) const {
    // The high bits of a multiplicative hash: canonical positions differ mostly in low bits.
    return _shift == 64 ? 0 : static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
  }
  bool Allocate(size_t buckets);
  void Grow();
  Bucket* _buckets = nullptr;
  size_t _bucketCount = 0;
  int _shift = 64;
  size_t _maxBuckets = 1;
  size_t _filled = 0;  // entries in use
};

inline void TranspositionTable::Store(Position key, int lower, int upper, int draft, int move,
                                      uint64_t nodes) {
  Bucket& bucket = _buckets[Index(key)];
  const uint8_t work = static_cast<uint8_t>(std::bit_width(nodes));
  TableEntry* slot = nullptr;
  for (TableEntry& e : bucket.entries) {
    if (e.key == (key | kUsedBit)) {
      slot = &e;
      break;
    }
  }
  if (slot) {
    // Same position: bounds of equal standing narrow each other, a deeper search replaces.
    if (slot->draft == draft) {
      lower = std::max<int>(lower, slot->lower);
      upper = std::min<int>(upper, slot->upper);
      if (move == kNoMove) move = slot->move;
    } else if (slot->draft > draft) {
      return;
    }
  } else {
    if (_bucketCount < _maxBuckets && _filled * 2 > _bucketCount * 4) {
      Grow();
      Store(key, lower, upper, draft, move, nodes);
      return;
    }
    slot = &bucket.entries[0];
    for (TableEntry& e : bucket.entries) {
      if (e.key == 0) {
        slot = &e;
        ++_filled;
        break;
      }
      if (std::pair(e.draft, e.work) < std::pair(slot->draft, slot->work)) slot = &e;
    }
  }
  slot->key = key | kUsedBit;
  slot->lower = static_cast<int8_t>(lower);
  slot->upper = static_cast<int8_t>(upper);
  slot->draft = static_cast<uint8_t>(draft);
  slot->move = static_cast<uint8_t>(move);
  slot->work = work;
}

}  // namespace TsGame
