#include "work_sharing.h"

namespace TsGame {

SearchingNow::SearchingNow() : _slots(new std::atomic<uint64_t>[size_t{1} << kSlotBits]) {
  for (size_t i = 0; i < size_t{1} << kSlotBits; ++i)
    _slots[i].store(0, std::memory_order_relaxed);
}

std::atomic<uint64_t>& SearchingNow::Slot(Position position) const {
  return _slots[(position * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
}

bool SearchingNow::Busy(Position position) const {
  const uint64_t slot = Slot(position).load(std::memory_order_relaxed);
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
    const uint64_t next = seen >> kCountShift == 1 ? 0 : seen - kOne;
    if (slot.compare_exchange_weak(seen, next, std::memory_order_relaxed)) return;
  }
}

}  // namespace TsGame
