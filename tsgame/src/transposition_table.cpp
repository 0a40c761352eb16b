#include "transposition_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace TsGame {

namespace {
constexpr Position kUsed = Position{1} << 63;
}

void TranspositionTable::FreeDeleter::operator()(Bucket* b) const {
  std::free(b);
}

TranspositionTable::TranspositionTable(size_t bytes) {
  // A power of two of buckets, at least one; zeroed pages come from calloc untouched, so an
  // instance only pays for the part of the table it uses.
  size_t count = 1;
  while (count * 2 * sizeof(Bucket) <= bytes) count *= 2;
  _bucketCount = count;
  _shift = 64 - std::countr_zero(count);
  _buckets.reset(static_cast<Bucket*>(std::calloc(count, sizeof(Bucket))));
  if (!_buckets) throw std::bad_alloc();
}

size_t TranspositionTable::Index(Position key) const {
  // The high bits of a multiplicative hash: canonical positions differ mostly in low bits.
  return _shift == 64 ? 0 : static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> _shift);
}

const TableEntry* TranspositionTable::Find(Position key) const {
  const Bucket& bucket = _buckets[Index(key)];
  for (const TableEntry& e : bucket.entries)
    if (e.key == (key | kUsed)) return &e;
  return nullptr;
}

void TranspositionTable::Store(Position key, int lower, int upper, int draft, int move,
                               uint64_t nodes) {
  Bucket& bucket = _buckets[Index(key)];
  const uint8_t work = static_cast<uint8_t>(std::bit_width(nodes));
  TableEntry* slot = nullptr;
  for (TableEntry& e : bucket.entries) {
    if (e.key == (key | kUsed)) {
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
    slot = &bucket.entries[0];
    for (TableEntry& e : bucket.entries) {
      if (e.key == 0) {
        slot = &e;
        break;
      }
      if (std::pair(e.draft, e.work) < std::pair(slot->draft, slot->work)) slot = &e;
    }
  }
  slot->key = key | kUsed;
  slot->lower = static_cast<int8_t>(lower);
  slot->upper = static_cast<int8_t>(upper);
  slot->draft = static_cast<uint8_t>(draft);
  slot->move = static_cast<uint8_t>(move);
  slot->work = work;
}

void TranspositionTable::Clear() {
  for (size_t i = 0; i < _bucketCount; ++i) _buckets[i] = Bucket{};
}

}  // namespace TsGame
