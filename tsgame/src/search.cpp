#include "search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "leaf_judgement.h"

namespace TsGame {

namespace {

constexpr Position Bit(int line) {
  return Position{1} << line;
}
constexpr uint64_t kPollMask = 1023;
// Below this many boxes left a subtree is cheaper to search than its children are to look up.
constexpr int kEtcMinBoxes = 8;

// A value has the parity of the boxes left (it is mine minus theirs, they add up to that).
int RoundUp(int value, int remaining) {
  return value + ((value - remaining) & 1);
}
int RoundDown(int value, int remaining) {
  return value - ((value - remaining) & 1);
}

int NextDraft(int draft, bool capture) {
  return capture || draft == kUnlimited ? draft : draft - 1;
}

}  // namespace

Searcher::Searcher(const Geometry& geometry, size_t tableBytes)
    : _geometry(geometry), _table(tableBytes) {}

void Searcher::Poll() {
  if (_stop.load(std::memory_order_relaxed) || Clock::now() >= _deadline) _aborted = true;
}

int Searcher::TableMove(Position position, const TableEntry& entry, int symmetry) const {
  if (entry.move == kNoMove) return -1;
  const int line = _geometry.UnmapLine(symmetry, entry.move);
  return _geometry.Equivalent(position, line);
}

int Searcher::Search(Position position, int alpha, int beta, int draft, Position key, int symmetry,
                     const Sides* givenSides, const Geometry::Images* givenImages) {
  if ((++_nodes & kPollMask) == 0) Poll();
  if (_aborted) return 0;
  const uint64_t nodesBefore = _nodes;

  // Captures that lose nothing, taken without branching: forced ones, and a capture that is the
  // only line worth trying.
  int gained = 0;
  Sides sides = givenSides ? *givenSides : Sides(_geometry, position);
  MoveList moves;
  bool listed = false;  // `moves` holds the lines of `position`
  while (sides.three != 0) {
    int line = ForcedCapture(_geometry, sides, position);
    if (line < 0) {
      CandidateMoves(_geometry, sides, position, moves, false);
      listed = moves.size != 1;
      if (moves.size == 1) line = moves.lines[0];
    }
    if (line < 0) break;
    gained += Completes(_geometry, sides, line);
    position |= Bit(line);
    sides.Add(_geometry, line);
  }
  if (position == _geometry.AllLines()) return gained;
  alpha -= gained;
  beta -= gained;

  const int remaining = _geometry.BoxCount() - sides.complete;
  if (remaining <= alpha) return gained + remaining;
  if (-remaining >= beta) return gained - remaining;
  if (ChainsAndLoops(_geometry, sides, position, _components))
    return gained + _chains.Value(_components);
  if (gained != 0 || key == 0) key = _geometry.Canonical(position, &symmetry);

  int tableLine = -1;
  if (const TableEntry* entry = _table.Find(key)) {
    if (entry->draft >= draft) {
      const int lower = entry->lower, upper = entry->upper;
      if (lower >= beta || upper <= alpha || lower == upper) {
        if (entry->draft != kExactDraft) ++_inexact;
        return gained + (lower >= beta ? lower : upper <= alpha ? upper : lower);
      }
    }
    tableLine = TableMove(position, *entry, symmetry);
  }
  if (draft == 0) {
    ++_inexact;
    return gained +
           (_plain ? Evaluate(position) : JudgeLeaf(_geometry, position, _chains, _components));
  }

  if (!listed) CandidateMoves(_geometry, sides, position, moves, false);
  int giveFrom = moves.quietEnd;  // where the lines that give boxes away start
  if (tableLine >= 0) {
    auto* found = std::find(moves.lines.begin(), moves.lines.begin() + moves.size, tableLine);
    if (found != moves.lines.begin() + moves.size) {
      std::rotate(moves.lines.begin(), found, found + 1);
    } else if (moves.pending >> tableLine & 1) {
      // A line giving boxes away: first, and no longer pending.
      moves.pending &= ~Bit(tableLine);
      std::copy_backward(moves.lines.begin(), moves.lines.begin() + moves.size,
                         moves.lines.begin() + moves.size + 1);
      moves.lines[0] = static_cast<int8_t>(tableLine);
      ++moves.size;
      ++giveFrom;
    }
  }

  // Before searching anything, a safe line whose position the table already shows good enough.
  // Safe lines take nothing and leave nothing to take, so the child's entry is its very key. The
  // entries also cap what the other safe lines are worth, so those that cannot raise alpha need
  // no search.
  int caps[64];  // per move, the most it is known to be worth (kNoBound: unknown)
  bool capsInexact[64];
  bool known[64] = {};  // the cap is the move's value, or a lower bound of it reaching beta
  int capped = 0;       // moves [0, capped) have caps
  Position keys[64];    // for moves [0, capped), the canonical position after a safe line, or 0
  // For the lines giving boxes away, once looked up: the canonical position after the receiver
  // has taken them all (0: none), and its symmetry.
  Position takenKeys[64];
  int takenSymmetries[64];
  int takenRuns[64];
  Geometry::Images runImages[64];  // per run of boxes handed over, the images after the takes
  const bool lookAhead = remaining >= kEtcMinBoxes;
  const int childDraft = NextDraft(draft, false);
  Geometry::Images images;  // of the position, made when looking ahead
  if (lookAhead) {
    images = gained == 0 && givenImages ? *givenImages : _geometry.ImagesOf(position);
    for (int i = 0; i < giveFrom; ++i) {
      keys[i] = IsSafe(_geometry, sides, moves.lines[i])
                    ? _geometry.CanonicalAfter(images, moves.lines[i])
                    : 0;
      if (keys[i]) _table.Prefetch(keys[i]);
    }
    capped = giveFrom;
    for (int i = 0; i < capped; ++i) {
      caps[i] = kNoBound;
      const TableEntry* entry = keys[i] ? _table.Find(keys[i]) : nullptr;
      if (!entry || entry->draft < childDraft) continue;
      if (-entry->upper >= beta) {
        const int value = -entry->upper;
        const bool exact = entry->draft == kExactDraft;
        if (!exact) ++_inexact;
        // Kept for this position too, so a second visit needs no look-ups. (Storing may move the
        // table: `entry` is not read after it.)
        _table.Store(key, value, remaining, exact ? kExactDraft : draft,
                     _geometry.MapLine(symmetry, moves.lines[i]), 1);
        return gained + value;
      }
      caps[i] = -entry->lower;
      capsInexact[i] = entry->draft != kExactDraft;
    }
  }

  const uint64_t inexactBefore = _inexact;
  int best = -remaining - 1;
  int bestLine = -1;
  int a = alpha;
  for (int i = 0; i < moves.size || i == giveFrom; ++i) {
    if (i == giveFrom) {
      OrderGiveaways(_geometry, sides, position, moves, giveFrom);
      if (i >= moves.size) break;  // every line left was as good as one tried already
      if (lookAhead && sides.three == 0) {
        // A line that gives boxes away is worth at most what it is worth when the receiver takes
        // them all, and exactly that when the receiver cannot decline any: the table entry of
        // the position after the takes bounds it, and may spare its search.
        Position runHanded[64], runKey[64];
        int taken[64], runTaken[64], runSymmetry[64], runs = 0;
        for (int j = giveFrom; j < moves.size; ++j) {
          keys[j] = takenKeys[j] = 0;
          caps[j] = kNoBound;
          if (RoundDown(moves.bounds[j], remaining) <= a) continue;  // skipped anyway
          if (moves.handed[j] == 0) continue;  // nothing known of what it hands over
          // Lines that hand over the same boxes share the position after the takes.
          int run = 0;
          while (run < runs && runHanded[run] != moves.handed[j]) ++run;
          if (run == runs) {
            ++runs;
            runHanded[run] = moves.handed[j];
            runKey[run] = 0;
            const Position all = position | moves.handed[j];
            Sides after = sides;
            after.AddAll(_geometry, moves.handed[j]);
            if (after.three == 0 && all != _geometry.AllLines()) {
              runKey[run] = _geometry.CanonicalAfterLines(images, moves.handed[j],
                                                          &runSymmetry[run], &runImages[run]);
              runTaken[run] = after.complete - sides.complete;
              _table.Prefetch(runKey[run]);
            }
          }
          takenKeys[j] = runKey[run];
          takenSymmetries[j] = runSymmetry[run];
          takenRuns[j] = run;
          taken[j] = runTaken[run];
        }
        for (int j = giveFrom; j < moves.size; ++j) {
          const TableEntry* entry = takenKeys[j] ? _table.Find(takenKeys[j]) : nullptr;
          if (!entry || entry->draft < childDraft) continue;
          const bool forced = moves.bounds[j] == kNoBound;  // nothing to decline
          caps[j] = -(taken[j] + entry->lower);
          capsInexact[j] = entry->draft != kExactDraft;
          // Forced, the line is worth at least the other bound: enough when it reaches beta.
          if (forced && (entry->lower == entry->upper || -(taken[j] + entry->upper) >= beta)) {
            caps[j] = -(taken[j] + entry->upper);
            known[j] = true;
          }
        }
        capped = moves.size;
      }
    }
    const int line = moves.lines[i];
    if (i < capped && caps[i] <= a) {
      if (capsInexact[i]) ++_inexact;
      if (caps[i] > best) best = caps[i], bestLine = line;
      continue;
    }
    if (i >= giveFrom) {
      // A line whose receiver can decline boxes is worth at most a known bound: no need to
      // search it when that cannot raise alpha (the bound still caps the value returned).
      const int bound = RoundDown(moves.bounds[i], remaining);  // a value has that parity
      if (bound <= a) {
        if (bound > best) best = bound, bestLine = line;
        continue;
      }
    }
    const int won = Completes(_geometry, sides, line);
    const Position next = position | Bit(line);
    Sides after = sides;
    after.Add(_geometry, line);
    int handedValue = 0;
    Geometry::Images childImages;
    const bool handedOver =
        !(i < capped && known[i]) && i >= giveFrom && sides.three == 0 &&
        Handover(position, sides, moves.handed[i], moves.bounds[i], a, beta,
                 NextDraft(draft, false), handedValue, i < capped ? takenKeys[i] : 0,
                 i < capped ? takenSymmetries[i] : 0,
                 i < capped && takenKeys[i] ? &runImages[takenRuns[i]] : nullptr);
    const int value =
        handedOver               ? handedValue
        : i < capped && known[i] ? (capsInexact[i] && ++_inexact, caps[i])
        : won > 0 ? won + Search(next, a - won, beta - won, NextDraft(draft, true), 0, 0, &after)
        : i < capped && keys[i]
            // The child's symmetry is found only now: most children looked up are not searched.
            ? (childImages = _geometry.ImagesAfter(images, line),
               -Search(next, -beta, -a, NextDraft(draft, false), keys[i],
                       _geometry.SymmetryOf(childImages, keys[i]), &after, &childImages))
            : -Search(next, -beta, -a, NextDraft(draft, false), 0, 0, &after);
    if (_aborted) return 0;
    if (value > best) {
      best = value;
      bestLine = line;
      if (value > a) a = value;
      if (a >= beta) break;
    }
  }

  const int lower = best > alpha ? RoundUp(best, remaining) : -remaining;
  const int upper = best < beta ? RoundDown(best, remaining) : remaining;
  const int stored = _inexact == inexactBefore ? kExactDraft : draft;
  _table.Store(key, lower, upper, stored, _geometry.MapLine(symmetry, bestLine),
               _nodes - nodesBefore);
  return gained + best;
}

bool Searcher::Handover(Position position, const Sides& sides, Position handed, int bound,
                        int alpha, int beta, int draft, int& value, Position key, int symmetry,
                        const Geometry::Images* images) {
  if (handed == 0) return false;
  const Position all = position | handed;
  if (all == _geometry.AllLines()) return false;
  Sides after = sides;
  after.AddAll(_geometry, handed);
  if (after.three != 0) return false;
  const int boxes = after.complete - sides.complete;
  if (bound == kNoBound) {
    // Nothing to decline: the receiver takes them all and moves next.
    value =
        -(boxes + Search(all, -beta - boxes, -alpha - boxes, draft, key, symmetry, &after, images));
    return true;
  }
  // Worth -(boxes - give + |v + give|), v the value after the takes (see OrderGiveaways): only a v
  // within `reach` of -give raises alpha, so one search with that window tells.
  const int give = bound == -(boxes - 2) ? 2 : 4;
  const int reach = give - boxes - alpha;
  if (reach <= 0) return false;
  const int v = Search(all, -give - reach, -give + reach, draft, key, symmetry, &after, images);
  if (v <= -give - reach)
    value = v + 2 * give - boxes;  // at most alpha: the true v is as far from -give at least
  else if (v >= -give + reach)
    value = -(boxes + v);  // at most alpha likewise
  else
    value = -(boxes - give + std::abs(v + give));
  return true;
}

int Searcher::Root(Position position, int alpha, int beta, int draft, int& bestLine) {
  ++_nodes;
  Sides sides(_geometry, position);
  MoveList moves;
  CandidateMoves(_geometry, sides, position, moves);
  int symmetry = 0;
  const Position key = _geometry.Canonical(position, &symmetry);
  if (const TableEntry* entry = _table.Find(key)) {
    const int tableLine = TableMove(position, *entry, symmetry);
    auto* found = std::find(moves.lines.begin(), moves.lines.begin() + moves.size, tableLine);
    if (found != moves.lines.begin() + moves.size)
      std::rotate(moves.lines.begin(), found, found + 1);
  }
  int best = -1000;
  bestLine = moves.lines[0];
  for (int i = 0; i < moves.size; ++i) {
    const int line = moves.lines[i];
    const int won = Completes(_geometry, sides, line);
    const Position next = position | Bit(line);
    const int value = won > 0 ? won + Search(next, alpha - won, beta - won, NextDraft(draft, true))
                              : -Search(next, -beta, -alpha, NextDraft(draft, false));
    if (_aborted) return 0;
    if (value > best) {
      best = value;
      bestLine = line;
      if (value > alpha) alpha = value;
      if (alpha >= beta) break;
    }
  }
  return best;
}

int Searcher::Mtd(Position position, int guess, int draft, int& bestLine) {
  const int remaining = _geometry.BoxCount() - CompletedBoxes(_geometry, position);
  int lower = -remaining, upper = remaining;
  int value = RoundDown(std::clamp(guess, lower, upper), remaining);
  int lowerLine = -1;
  bestLine = -1;
  // Zero-window tests stepping by two: values of the wrong parity cannot occur.
  while (lower < upper) {
    const int beta = value <= lower ? lower + 2 : value;
    int line = -1;
    value = Root(position, beta - 1, beta, draft, line);
    if (_aborted) return 0;
    if (bestLine < 0) bestLine = line;
    if (value < beta) {
      upper = std::min(upper, RoundDown(value, remaining));
      value = upper;
    } else {
      lower = std::max(lower, RoundUp(value, remaining));
      lowerLine = line;
      value = lower;
    }
  }
  if (lowerLine >= 0) bestLine = lowerLine;
  if (bestLine < 0) bestLine = QuickLine(position);  // every line is worth the least possible
  return lower;
}

std::optional<int> Searcher::Solve(Position position) {
  if (position == _geometry.AllLines()) return 0;
  _aborted = false;
  _deadline = Clock::time_point::max();
  int line = -1;
  const int value = Mtd(position, 0, kUnlimited, line);
  if (_aborted) return std::nullopt;
  return value;
}

Choice Searcher::Choose(Position position, int maxDraft, Clock::time_point soft,
                        Clock::time_point hard) {
  Choice choice{QuickLine(position), 0, 0, false};
  Sides sides(_geometry, position);
  if (const int forced = ForcedCapture(_geometry, sides, position); forced >= 0) {
    choice.line = forced;
    return choice;
  }
  _aborted = false;
  _deadline = hard;
  const int open = std::popcount(~position & _geometry.AllLines());
  int guess = 0;
  for (int draft = std::min(2, maxDraft);; draft = std::min(draft + 2, maxDraft)) {
    if (draft > 2 && Clock::now() >= soft) break;
    const int searched = draft >= open ? kUnlimited : draft;
    const uint64_t inexactBefore = _inexact;
    int line = -1;
    const int value = Mtd(position, guess, searched, line);
    if (_aborted) break;
    choice = {line, value, searched, _inexact == inexactBefore};
    guess = value;
    if (choice.exact || draft >= maxDraft) break;
  }
  _deadline = Clock::time_point::max();
  return choice;
}

int Searcher::QuickLine(Position position) const {
  Sides sides(_geometry, position);
  if (const int capture = AnyCapture(_geometry, sides, position); capture >= 0) return capture;
  MoveList moves;
  CandidateMoves(_geometry, sides, position, moves);
  return moves.size > 0 ? moves.lines[0] : -1;
}

int Searcher::Evaluate(Position position) {
  // Play on greedily: the side to move takes what it can, then both draw safe lines until none is
  // left; the chains and loops left are then valued exactly for whoever must open one. The plain
  // evaluation stops after the takes: it sees boxes, not who will be forced to open chains.
  const int remaining = _geometry.BoxCount() - CompletedBoxes(_geometry, position);
  int gain = 0, sign = 1;
  for (;;) {
    Sides sides(_geometry, position);
    if (const int capture = AnyCapture(_geometry, sides, position); capture >= 0) {
      gain += sign * Completes(_geometry, sides, capture);
      position |= Bit(capture);
      continue;
    }
    if (_plain) break;
    int safe = -1;
    for (int line : _geometry.CentreFirst())
      if (!(position >> line & 1) && IsSafe(_geometry, sides, line)) {
        safe = line;
        break;
      }
    if (safe < 0) {
      if (ChainsAndLoops(_geometry, sides, position, _components))
        gain += sign * _chains.Value(_components);
      break;
    }
    position |= Bit(safe);
    sign = -sign;
  }
  return std::clamp(gain, -remaining, remaining);
}

}  // namespace TsGame
