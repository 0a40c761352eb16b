// The lines of one position in the order the search tries them, handed out in stages:
//   1. the table's line (the line that raised alpha in an earlier search of the position);
//   2. the captures and the safe lines, centre first;
//   3. the look-ups after the takes, made once a line has been searched and failed, or on
//      reaching stage 4: the table's entry of the position after the receiver has taken every box
//      a line hands over caps that line, and where nothing can be declined it is the line's
//      value; a line so known to reach beta is handed out next, and needs no search;
//   4. the lines that give boxes away, the fewest boxes first, listed only when reached;
//   5. with several threads sharing out the position's lines (see SearchingNow), the lines put
//      off because another thread was searching them, in a second pass: their bounds are usually
//      in the table by then.
// Besides the order, the picker keeps what is known of each line before its search (Child).
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

#include "geometry.h"
#include "rules.h"
#include "transposition_table.h"
#include "work_sharing.h"

namespace TsGame {

// What is known of one line of a position before it is searched. (Small, as every line of every
// node searched gets one.)
struct Child {
  Position handed = 0;  // stage 4: the undrawn lines of the boxes it hands over (0: not known)
  Position key = 0;     // a safe line's: the canonical position after it, once looked up (else 0)
  // A line giving boxes away: the position after the receiver has taken them all, once looked
  // up: its canonical form (0: none), images, and the boxes taken.
  Position takenKey = 0;
  const Geometry::Images* takenImages = nullptr;
  int line = -1;
  int taken = 0;
  int16_t bound = kNoBound;  // stage 4: the most the line can be worth (kNoBound: no decline)
  int16_t cap = kNoBound;    // the most the line is known to be worth (kNoBound: nothing known)
  bool givesAway = false;    // listed in stage 4: `bound` and `handed` hold what it hands over
  bool capInexact = false;   // that cap comes from a depth-limited entry
  bool known = false;        // the cap is the line's value, or a lower bound of it reaching beta
};
static_assert(sizeof(Child) == 48);

class MovePicker {
 public:
  static constexpr int kMaxChildren = 64;
  // The position after the takes of one run of boxes handed over (lines handing over the same
  // boxes share it).
  struct TakenRun {
    Position handed = 0;
    Position key = 0;  // 0: the takes leave boxes to take or fill the board
    int taken = 0;
  };
  // The picker's room: one per ply of a searching thread, so that the search's call stack stays
  // small (see SearchThread).
  struct Storage {
    std::array<Child, kMaxChildren> children;
    std::array<Child*, kMaxChildren> putOff;
    std::array<TakenRun, kMaxChildren> runs;
    std::array<Geometry::Images, kMaxChildren> runImages;  // per run: the images after the takes
  };

  // `moves` lists the captures and safe lines of `position` (and may list the rest already);
  // `tableLine` is -1 or a line to try first. `sharing`: the registry of the searches under way
  // when the threads share out this position's lines, else null (nothing is put off).
  MovePicker(const Geometry& geometry, const Sides& sides, Position position, MoveList& moves,
             int tableLine, Storage& storage, SearchingNow* sharing);
  MovePicker(const MovePicker&) = delete;
  MovePicker& operator=(const MovePicker&) = delete;

  // Arms stage 3, for a position with no box to take: `images` are the position's, `remaining`
  // its boxes left, [alpha, beta] the window it is searched with, `childDraft` the draft an entry
  // after a line needs.
  void LookUpTakes(const TranspositionTable& table, const Geometry::Images& images, int remaining,
                   int alpha, int beta, int childDraft);

  // The next line to try, or null when none is left.
  Child* Next();
  // The line just searched did not reach beta; `alpha` is the window's lower end now.
  void Failed(int alpha) {
    _failed = true;
    _alpha = alpha;
  }
  // Whether `child` waits for the second pass; if not, it is about to be searched.
  bool PutsOff(Child& child);
  // The search of `child` registered for the other threads to see, while the result lives. The
  // first line searched is not: every thread here searches it, so the others only ever meet it by
  // a transposition, and registering it cost every thread two writes of a shared slot per node,
  // most nodes searching that one line only.
  SearchingNow::Registration Register(const Child& child) const {
    return {_registers ? _sharing : nullptr, _position | Bit(child.line)};
  }

  // The lines of stages 1 and 2: the table's line, the captures and the safe lines.
  std::span<Child> Quiet() { return {_children.data(), static_cast<size_t>(_quietEnd)}; }

 private:
  enum class Stage { kListed, kPutOff };
  Child* Fetch();
  void ListGiveaways();
  std::span<Child> Giveaways() {
    return {_children.data() + _quietEnd, static_cast<size_t>(_count - _quietEnd)};
  }
  // Stage 3: bounds the lines of stage 4 by the table; a line known so to reach beta, or null.
  Child* BoundByTakes();

  const Geometry& _geometry;
  const Sides& _sides;
  const Position _position;
  MoveList& _moves;
  std::array<Child, kMaxChildren>& _children;
  Storage& _storage;
  int _count = 0;
  int _next = 0;
  int _quietEnd = 0;
  int _tableIndex = -1;  // the table's line among `_moves`, when listed there
  Stage _stage = Stage::kListed;
  bool _givingListed = false;
  bool _givingReached = false;  // Next() has handed out, or passed, stage 4's start
  bool _startsGiving = false;   // the line Fetch() just gave is the first of stage 4 (or the end)
  // Stage 3, once armed.
  const TranspositionTable* _table = nullptr;
  const Geometry::Images* _images = nullptr;
  bool _takesDue = false;
  bool _failed = false;
  Child* _cut = nullptr;  // the line stage 3 found reaching beta
  int _remaining = 0;
  int _alpha = 0;
  int _beta = 0;
  int _childDraft = 0;
  // Stage 5.
  SearchingNow* const _sharing;
  int _putOffCount = 0;
  int _nextPutOff = 0;
  bool _searched = false;   // a line has been searched here (the one every thread searches)
  bool _registers = false;  // the line about to be searched is registered
};

// Inline: every node searched comes through these.

inline MovePicker::MovePicker(const Geometry& geometry, const Sides& sides, Position position,
                              MoveList& moves, int tableLine, Storage& storage,
                              SearchingNow* sharing)
    : _geometry(geometry),
      _sides(sides),
      _position(position),
      _moves(moves),
      _children(storage.children),
      _storage(storage),
      _sharing(sharing) {
  if (tableLine >= 0) {
    assert(!(position >> tableLine & 1));
    int8_t* end = moves.lines.data() + moves.size;
    int8_t* found = std::find(moves.lines.data(), end, tableLine);
    if (found != end) {
      _tableIndex = static_cast<int>(found - moves.lines.data());
      _children[_count++] = Child{.line = tableLine};
    } else if (moves.pending >> tableLine & 1) {
      moves.pending &= ~Bit(tableLine);  // tried here, not again among the lines giving boxes
      _children[_count++] = Child{.line = tableLine};
    }
  }
  int count = _count;
  for (int i = 0; i < moves.quietEnd; ++i)
    if (i != _tableIndex) _children[count++] = Child{.line = moves.lines[i]};
  _count = _quietEnd = count;
}

inline Child* MovePicker::Next() {
  Child* child = Fetch();
  // Stage 3 comes once a line has failed: the refutation is then often a line handing over boxes
  // that cannot be declined, whose position after the takes the table already values.
  if (child && _takesDue && (_failed || _startsGiving)) {
    _takesDue = false;
    if ((_cut = BoundByTakes())) return _cut;
  }
  return child;
}

inline Child* MovePicker::Fetch() {
  if (_stage == Stage::kListed) {
    _startsGiving = _next == _quietEnd && !_givingReached;
    if (_startsGiving) {
      _givingReached = true;
      ListGiveaways();
    }
    if (_next < _count) return &_children[_next++];
    _stage = Stage::kPutOff;
  } else {
    _startsGiving = false;
  }
  return _nextPutOff < _putOffCount ? _storage.putOff[_nextPutOff++] : nullptr;
}

inline bool MovePicker::PutsOff(Child& child) {
  // The line stage 3 found reaching beta is not searched: nothing to share.
  if (&child == _cut) {
    _registers = false;
    return false;
  }
  _registers = _searched || _stage == Stage::kPutOff;
  if (!_sharing || _stage == Stage::kPutOff) return false;
  if (_searched && _sharing->Busy(_position | Bit(child.line))) {
    _storage.putOff[_putOffCount++] = &child;
    return true;
  }
  _searched = true;
  return false;
}

}  // namespace TsGame
