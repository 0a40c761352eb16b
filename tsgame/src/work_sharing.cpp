/*
 * Keeps two lock-free records for search threads: a hashed table of positions with searcher
 * counts, and a pair of bounds on one value. Each successful Enter needs one Leave to free its
 * slot. After Reset, RaiseLower and LowerUpper only narrow the bounds, which Decides compares with
 * beta.
 */
#include "work_sharing.h"

namespace TsGame {

SearchingNow::SearchingNow() : _slots(new std::atomic<uint64_t>[size_t{1} << kSlotBits]) {
  for (size_t i = 0; i < size_t{1} << kSlotBits; ++i) _slots[i].store(0, std::memory_order_relaxed);
}

std::atomic<uint64_t>& SearchingNow::Slot(Position position) const {
  return _slots[(position * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
}

bool SearchingNow::Busy(Position position) const {
  const uint64_t slot = Slot(position).load(std::memory_order_relaxed);
  // Without the zero test an empty slot would pass for position 0.
  return slot != 0 && (slot & kPositionMask) == position;
}

bool SearchingNow::Enter(Position position) {
  std::atomic<uint64_t>& slot = Slot(position);
  uint64_t seen = slot.load(std::memory_order_relaxed);
  for (;;) {
    uint64_t next;
    if (seen == 0)
      next = position | kOne;
    else if ((seen & kPositionMask) == position && (seen >> kCountShift) < 15)
      next = seen + kOne;
    else
      return false;
    if (slot.compare_exchange_weak(seen, next, std::memory_order_relaxed)) return true;
  }
}

void SearchingNow::Leave(Position position) {
  std::atomic<uint64_t>& slot = Slot(position);
  uint64_t seen = slot.load(std::memory_order_relaxed);
  for (;;) {
    // The last searcher clears the position as well; left with a zero count, it would keep other
    // positions out of the slot.
    const uint64_t next = seen >> kCountShift == 1 ? 0 : seen - kOne;
    if (slot.compare_exchange_weak(seen, next, std::memory_order_relaxed)) return;
  }
}

void SharedBounds::Reset(int remaining) {
  _lower.store(Pack(-remaining, -1), std::memory_order_release);
  _upper.store(remaining, std::memory_order_release);
}

void SharedBounds::RaiseLower(int lower, int line) {
  const int packed = Pack(lower, line);
  int seen = _lower.load(std::memory_order_relaxed);
  // Shifting out the line byte makes a tie keep the line already stored.
  while ((seen >> 8) < (packed >> 8) &&
         !_lower.compare_exchange_weak(seen, packed, std::memory_order_acq_rel)) {
  }
}

void SharedBounds::LowerUpper(int upper) {
  int seen = _upper.load(std::memory_order_relaxed);
  while (upper < seen && !_upper.compare_exchange_weak(seen, upper, std::memory_order_acq_rel)) {
  }
}

int SharedBounds::Lower(int& line) const {
  const int packed = _lower.load(std::memory_order_acquire);
  line = (packed & 255) == 255 ? -1 : packed & 255;
  return (packed >> 8) - 256;
}

bool SharedBounds::Decides(int beta) const {
  int line;
  // With bounds 2 and 5, beta 2 is a yes, 6 a no, and 3 to 5 remain open.
  return beta <= Lower(line) || beta > Upper();
}

}  // namespace TsGame
