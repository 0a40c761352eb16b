#include "transposition_table.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace TsGame {

TranspositionTable::~TranspositionTable() {
  munmap(_buckets, Bytes());
}

namespace {

constexpr size_t kFirstBuckets = size_t{1} << 14;  // 1 MiB

}  // namespace

TranspositionTable::TranspositionTable(size_t bytes) {
  // A power of two of buckets, at least one.
  size_t count = 1;
  while (count * 2 * sizeof(Bucket) <= bytes) count *= 2;
  _maxBuckets = count;
  if (!Allocate(std::min(count, kFirstBuckets))) throw std::bad_alloc();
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
  _shift = 64 - std::countr_zero(count);
  _filled = 0;
  return true;
}

void TranspositionTable::Grow() {
  // The table starts small and grows fourfold when half full, so a small board never pays
  // for clearing memory it does not need. It grows in place: the mapping is extended (its
  // pages are moved, not copied, and the new ones come zeroed), so the memory in use never
  // exceeds the largest table.
  const size_t oldCount = _bucketCount;
  const size_t newCount = std::min(_maxBuckets, oldCount * 4);
  void* memory =
      mremap(_buckets, oldCount * sizeof(Bucket), newCount * sizeof(Bucket), MREMAP_MAYMOVE);
  if (memory == MAP_FAILED) {
    // No memory to grow into: go on replacing entries in the table there is.
    _maxBuckets = oldCount;
    return;
  }
  madvise(memory, newCount * sizeof(Bucket), MADV_HUGEPAGE);
  _buckets = static_cast<Bucket*>(memory);
  _bucketCount = newCount;
  _shift = 64 - std::countr_zero(newCount);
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
