#include "move_picker.h"

#include <cassert>

namespace TsGame {

void MovePicker::LookUpTakes(const TranspositionTable& table, const Geometry::Images& images,
                             int remaining, int alpha, int beta, int childDraft) {
  assert(_sides.three == 0 && alpha < beta);
  _table = &table;
  _images = &images;
  _takesDue = true;
  _remaining = remaining;
  _alpha = alpha;
  _beta = beta;
  _childDraft = childDraft;
}

void MovePicker::ListGiveaways() {
  if (_givingListed) return;
  _givingListed = true;
  if (_moves.pending != 0) OrderGiveaways(_geometry, _sides, _position, _moves, _moves.quietEnd);
  const MoveList& moves = _moves;
  const int tableIndex = _tableIndex;
  int count = _count;
  for (int i = moves.quietEnd; i < moves.size; ++i)
    if (i != tableIndex)
      _children[count++] = Child{.handed = moves.handed[i],
                                 .line = moves.lines[i],
                                 .bound = moves.bounds[i],
                                 .givesAway = true};
  _count = count;
}

// A line that gives boxes away is worth at most what it is worth when the receiver takes them
// all, and exactly that when the receiver cannot decline any: the table entry of the position
// after the takes bounds it, and may spare its search.
Child* MovePicker::BoundByTakes() {
  ListGiveaways();
  const std::span<Child> giving = Giveaways();
  int runCount = 0;
  for (Child& child : giving) {
    if (RoundDown(child.bound, _remaining) <= _alpha) continue;  // skipped anyway
    if (child.handed == 0) continue;  // nothing known of what it hands over
    int id = 0;
    while (id < runCount && _storage.runs[id].handed != child.handed) ++id;
    TakenRun& run = _storage.runs[id];
    if (id == runCount) {
      ++runCount;
      run = {child.handed, 0, 0};
      Sides after = _sides;
      after.AddAll(_geometry, child.handed);
      if (after.three == 0 && (_position | child.handed) != _geometry.AllLines()) {
        // The symmetry is found only when the line is searched: most runs are only looked up.
        run.key =
            _geometry.CanonicalAfterLines(*_images, child.handed, nullptr, &_storage.runImages[id]);
        run.taken = after.complete - _sides.complete;
        _table->Prefetch(run.key);
      }
    }
    child.takenKey = run.key;
    child.takenImages = run.key ? &_storage.runImages[id] : nullptr;
    child.taken = run.taken;
  }
  for (Child& child : giving) {
    TableEntry entry;
    if (!child.takenKey || !_table->Read(child.takenKey, entry) || entry.draft < _childDraft)
      continue;
    child.cap = static_cast<int16_t>(-(child.taken + entry.lower));
    child.capInexact = entry.draft != kExactDraft;
    // Nothing to decline, the line is worth at least the other bound: enough when it reaches
    // beta.
    const bool forced = child.bound == kNoBound;
    if (forced && (entry.lower == entry.upper || -(child.taken + entry.upper) >= _beta)) {
      child.cap = static_cast<int16_t>(-(child.taken + entry.upper));
      child.known = true;
    }
  }
  for (Child& child : giving)
    if (child.known && child.cap >= _beta) return &child;
  return nullptr;
}

}  // namespace TsGame
