// The positions some thread is searching right now, so that threads searching one position over a
// shared table can each take a different line of it: a thread that meets a line another thread is
// already searching puts it off to the end of its move loop (by then its value is usually in the
// table) and searches the next one instead.
//
// Nothing here decides a value: a line put off is still searched, so a lost or mistaken entry only
// costs sharing. Entries are kept by the position after the line, one per slot; a position whose
// slot holds another one is simply not registered.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "geometry.h"

namespace TsGame {

class SearchingNow {
 public:
  SearchingNow();
  // Another thread, or this one, is searching `position` now.
  bool Busy(Position position) const;
  // Registers one more thread searching `position`; false when it could not be registered (its
  // slot is taken by another position, or counts too many), and then Leave must not be called.
  bool Enter(Position position);
  void Leave(Position position);

  // A search of `position` registered for the guard's lifetime (nothing when `now` is null).
  class Registration {
   public:
    Registration(SearchingNow* now, Position position)
        : _now(now && now->Enter(position) ? now : nullptr), _position(position) {}
    ~Registration() {
      if (_now) _now->Leave(_position);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

   private:
    SearchingNow* _now;
    Position _position;
  };

 private:
  // A slot holds the position in its low bits and the number of its searchers in the top ones.
  static constexpr int kCountShift = 60;
  static constexpr uint64_t kPositionMask = (uint64_t{1} << kCountShift) - 1;
  static constexpr uint64_t kOne = uint64_t{1} << kCountShift;
  static constexpr int kSlotBits = 15;
  std::atomic<uint64_t>& Slot(Position position) const;
  std::unique_ptr<std::atomic<uint64_t>[]> _slots;
};

// What the threads' zero-window tests have proved of the exact value of the position they all
// solve: a lower bound with a line that reaches it, and an upper bound. A thread whose test another
// has already decided drops it and takes the answer (see SearchThread::Mtd).
class SharedBounds {
 public:
  // Nothing proved yet of a position with `remaining` boxes left.
  void Reset(int remaining);
  // `line` is worth at least `lower`.
  void RaiseLower(int lower, int line);
  void LowerUpper(int upper);
  // The lower bound and its line (-1 while nothing is proved), and the upper bound.
  int Lower(int& line) const;
  int Upper() const { return _upper.load(std::memory_order_acquire); }
  // Whether a test against `beta` (is the value beta or more?) has its answer already.
  bool Decides(int beta) const;

 private:
  // The lower bound and its line in one word, so that they always go together: ordered by the
  // bound.
  static int Pack(int lower, int line) { return (lower + 256) << 8 | (line & 255); }
  std::atomic<int> _lower{0};
  std::atomic<int> _upper{0};
};

}  // namespace TsGame
