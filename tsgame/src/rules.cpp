#include "rules.h"

#include <algorithm>
#include <bit>

namespace TsGame {

Sides::Sides(const Geometry& geometry, Position position) {
  // One bit per box for each of its four sides, then the four added bit by bit, all boxes at
  // once. Horizontal lines are numbered so that box b's top is line b and its bottom line
  // b + (width - 1); vertical lines come row by row after them.
  const int w = geometry.Width();
  const uint64_t all =
      geometry.BoxCount() == 64 ? ~uint64_t{0} : (uint64_t{1} << geometry.BoxCount()) - 1;
  const uint64_t top = position & all;
  const uint64_t bottom = (position >> (w - 1)) & all;
  uint64_t left, right;
  geometry.VerticalSides(position, left, right);
  const uint64_t s1 = top ^ bottom, c1 = top & bottom;
  const uint64_t s2 = left ^ right, c2 = left & right;
  const uint64_t bit0 = s1 ^ s2, carry = s1 & s2;
  const uint64_t bit1 = c1 ^ c2 ^ carry;
  const uint64_t bit2 = (c1 & c2) | (carry & (c1 ^ c2));
  four = bit2;
  _bit0 = bit0;
  _bit1 = bit1;
  Derive();
}

void Sides::Add(const Geometry& geometry, int line) {
  CountSide(geometry.LineBoxSet(line));
  Derive();
}

void Sides::AddAll(const Geometry& geometry, Position lines) {
  for (; lines; lines &= lines - 1) CountSide(geometry.LineBoxSet(std::countr_zero(lines)));
  Derive();
}

void Sides::CountSide(uint64_t boxes) {
  const uint64_t carry0 = _bit0 & boxes;
  _bit0 ^= boxes;
  const uint64_t carry1 = _bit1 & carry0;
  _bit1 ^= carry0;
  four |= carry1;
}

void Sides::Derive() {
  three = _bit0 & _bit1;
  two = ~_bit0 & _bit1;
  twoOrMore = _bit1 | four;
  complete = std::popcount(four);
}

int Completes(const Geometry& geometry, const Sides& sides, int line) {
  return std::popcount(geometry.LineBoxSet(line) & sides.three);
}

bool IsSafe(const Geometry& geometry, const Sides& sides, int line) {
  return (geometry.LineBoxSet(line) & sides.twoOrMore) == 0;
}

bool OnlyChainsAndLoops(const Geometry& geometry, const Sides& sides) {
  return (sides.two | sides.four) == geometry.AllBoxes();
}

Openings::Openings(const Geometry& geometry, Position position) : _stride(geometry.Width() - 1) {
  uint64_t left, right;
  geometry.VerticalSides(position, left, right);
  const uint64_t bottom = position >> _stride;  // box b's bottom is line b + (width - 1)
  _toRight = geometry.BoxesWithRightNeighbour() & ~right;
  _below = (geometry.AllBoxes() >> _stride) & ~bottom;
}

bool ChainsAndLoops(const Geometry& geometry, const Sides& sides, Position position,
                    std::vector<int>& components) {
  // Checked first, where it is cheap: most positions have a box with fewer sides.
  if (!OnlyChainsAndLoops(geometry, sides)) return false;
  ComponentsOf(geometry, position, sides.two, components);
  return true;
}

int Completes(const Geometry& geometry, Position position, int line) {
  int done = 0;
  for (int which = 0; which < 2; ++which) {
    const int box = geometry.LineBox(line, which);
    if (box != kNoBox && std::popcount(position & geometry.BoxLines(box)) == 3) ++done;
  }
  return done;
}

int CompletedBoxes(const Geometry& geometry, Position position) {
  int done = 0;
  for (int b = 0; b < geometry.BoxCount(); ++b)
    done += (position & geometry.BoxLines(b)) == geometry.BoxLines(b);
  return done;
}

namespace {

int MissingLine(const Geometry& geometry, Position position, int box) {
  return std::countr_zero(geometry.BoxLines(box) & ~position);
}

int OtherBox(const Geometry& geometry, int line, int box) {
  const int a = geometry.LineBox(line, 0);
  return a == box ? geometry.LineBox(line, 1) : a;
}

// One way along a run of boxes with two sides: out of `box` through its undrawn `line`, then box
// after box while they have two sides, each left by its other undrawn line. It stops at the first
// box without two sides (`end`, kNoBox for the border), or on coming back to `start` (a loop).
struct Walk {
  uint64_t boxes = 0;  // the boxes passed, `box` not included
  Position lines = 0;  // their undrawn lines
  int end = kNoBox;
  bool loop = false;
};
Walk WalkRun(const Geometry& geometry, uint64_t two, Position position, int box, int line,
             int start) {
  Walk walk;
  for (;;) {
    const int next = OtherBox(geometry, line, box);
    if (next == kNoBox || !(two >> next & 1)) {
      walk.end = next;
      return walk;
    }
    if (next == start) {
      walk.loop = true;
      return walk;
    }
    walk.boxes |= uint64_t{1} << next;
    const Position open = geometry.BoxLines(next) & ~position;
    walk.lines |= open;
    line = std::countr_zero(open & ~(Position{1} << line));
    box = next;
  }
}

// The boxes with two sides (`two`) fall into runs joined by their undrawn lines: paths, whose
// two ends are boxes without two sides or the border, and loops. Calls `f` with each run.
struct Run {
  uint64_t boxes;
  Position lines;  // the undrawn lines of its boxes
  bool loop;
  bool closed;  // a path whose two ends meet at one box
};
template <typename F>
void ForEachRun(const Geometry& geometry, uint64_t two, Position position, F&& f) {
  const Openings openings(geometry, position);
  for (uint64_t pending = two; pending;) {
    // From its first box, the run grows by its neighbours with two sides until it has them all.
    uint64_t boxes = pending & -pending;
    uint64_t around = openings.Neighbours(boxes);
    while ((around & two & ~boxes) != 0) {
      boxes |= around & two;
      around = openings.Neighbours(boxes);
    }
    pending &= ~boxes;
    const Position lines = geometry.LinesOfBoxes(boxes) & ~position;
    // A loop has as many undrawn lines as boxes; a path one more, one out of each end.
    const bool loop = std::popcount(lines) == std::popcount(boxes);
    const uint64_t ends = around & ~two;  // the boxes those two lines lead to
    const bool closed = !loop && std::popcount(ends) == 1 &&
                        std::popcount(lines & geometry.BoxLines(std::countr_zero(ends))) == 2;
    f(Run{boxes, lines, loop, closed});
  }
}

// Declining with `decline`, the far line of a box with two sides next to a takeable box, hands
// both over and gives the box beyond `decline` its third side. When that box starts a run of two
// or more boxes with two sides that ends at the border or at a box with at most one side, taking
// first is better: after taking both, the taker faces that run and can take it all or all but two
// and hand those back, so it is worth at least (run - 2) to whoever has the move there. Taking is
// then worth at least 2 + that and declining at most -2 - that, which is less.
// `b2` is the box with two sides that `decline` bounds.
bool TakingBeatsDeclining(const Geometry& geometry, const Sides& sides, Position position,
                          int decline, int b2) {
  const Walk walk = WalkRun(geometry, sides.two, position, b2, decline, b2);
  return !walk.loop && std::popcount(walk.boxes) >= 2 && !sides.Is(sides.twoOrMore, walk.end);
}

}  // namespace

int TakeEveryBox(const Geometry& geometry, Position& position) {
  int taken = 0;
  for (;;) {
    const Sides sides(geometry, position);
    const int capture = AnyCapture(geometry, sides, position);
    if (capture < 0) return taken;
    taken += Completes(geometry, sides, capture);
    position |= Bit(capture);
  }
}

int ForcedCapture(const Geometry& geometry, const Sides& sides, Position position) {
  for (uint64_t boxes = sides.three; boxes; boxes &= boxes - 1) {
    const int b = std::countr_zero(boxes);
    const int line = MissingLine(geometry, position, b);
    const int other = OtherBox(geometry, line, b);
    if (!sides.Is(sides.two, other)) return line;
  }
  return -1;
}

int AnyCapture(const Geometry& geometry, const Sides& sides, Position position) {
  return sides.three ? MissingLine(geometry, position, std::countr_zero(sides.three)) : -1;
}

void CandidateMoves(const Geometry& geometry, const Sides& sides, Position position,
                    MoveList& moves, bool orderGiveaways) {
  moves.size = 0;
  moves.pending = 0;
  Position captures = 0;
  int decline = -1;         // the line that declines, when every takeable box allows the same one
  int declineBox = kNoBox;  // the box with two sides that the first takeable box leads to
  bool first = true;
  for (uint64_t boxes = sides.three; boxes; boxes &= boxes - 1) {
    const int b = std::countr_zero(boxes);
    const int line = MissingLine(geometry, position, b);
    captures |= Position{1} << line;
    const int other = OtherBox(geometry, line, b);
    int mine = -1;
    if (sides.Is(sides.two, other))
      mine = std::countr_zero(geometry.BoxLines(other) & ~position & ~(Position{1} << line));
    if (first)
      decline = mine, declineBox = other, first = false;
    else if (mine != decline)
      decline = -1;
  }
  if (captures != 0) {
    for (Position c = captures; c; c &= c - 1) moves.Add(std::countr_zero(c));
    if (decline >= 0 && !(captures >> decline & 1) &&
        !TakingBeatsDeclining(geometry, sides, position, decline, declineBox))
      moves.Add(decline);
    moves.quietEnd = moves.size;
    return;
  }
  // Lines touching a box with two sides give boxes away; the rest are safe. Centre first.
  const Position open = geometry.WithoutRedundant(~position & geometry.AllLines());
  const Position unsafe = geometry.LinesOfBoxes(sides.twoOrMore);
  for (Position ranks = geometry.ToRanks(open & ~unsafe); ranks; ranks &= ranks - 1)
    moves.Add(geometry.LineAtRank(std::countr_zero(ranks)));
  moves.quietEnd = moves.size;
  moves.pending = open & unsafe;
  if (orderGiveaways) OrderGiveaways(geometry, sides, position, moves, moves.quietEnd);
}

void OrderGiveaways(const Geometry& geometry, const Sides& sides, Position position,
                    MoveList& moves, int from) {
  if (from >= moves.size && moves.pending == 0) return;
  // The order: fewest boxes given first (a loop as 64), then centre first. The lines giving each
  // number of boxes are kept as a set of centre-first ranks, and the numbers in use as a set too,
  // both read smallest first.
  constexpr int kLoopClass = 63;  // more boxes than any board has
  uint64_t classes = 0;
  std::array<Position, 64> ranks;
  std::array<int16_t, 64> bounds;  // per rank
  std::array<Position, 64> handedBy;
  Position candidates = moves.pending;
  moves.pending = 0;
  for (int i = from; i < moves.size; ++i) candidates |= Position{1} << moves.lines[i];
  auto insert = [&](int rank, int boxes, int bound, Position handed) {
    const int group = std::min(boxes, kLoopClass);
    if (!(classes >> group & 1)) classes |= uint64_t{1} << group, ranks[group] = 0;
    ranks[group] |= Position{1} << rank;
    bounds[rank] = static_cast<int16_t>(bound);
    handedBy[rank] = handed;
  };
  auto add = [&](Position line, int boxes, int bound, Position handed) {
    insert(geometry.RankOf(std::countr_zero(line)), boxes, bound, handed);
  };
  auto addFirst = [&](Position lines, int boxes, int bound, Position handed) {
    insert(geometry.FirstRank(lines), boxes, bound, handed);  // centre first
  };
  if (sides.three == 0) {
    // With no box to take, a line that gives boxes away bounds one or two boxes of one run, and
    // the receiver can take the whole run from it outwards (each box gets its third side from
    // the line before; a path ends at the border or at a box with at most one side, which the
    // run's last line cannot complete). Whatever line opens it, the receiver can take the whole
    // run and move next, or (where it can decline) take all but the last two (four of a loop)
    // and have the giver move next, in the very same position: every line of the run is worth
    // the same, so one line per run is enough, except that a pair opened at an end lets the
    // receiver decline where the pair's middle line does not (only that middle line is kept),
    // and a path whose two ends meet at one box keeps every line: taking all may give that box
    // its third side. Only a single box and a pair opened in its middle leave nothing to decline.
    ForEachRun(geometry, sides.two, position, [&](const Run& run) {
      const Position lines = run.lines & candidates;
      candidates &= ~run.lines;
      if (!lines) return;
      const int length = std::popcount(run.boxes);
      const Position handed = run.lines;
      if (run.loop) {
        addFirst(lines, 64, -(length - 4), handed);
      } else if (run.closed) {
        for (Position rest = lines; rest; rest &= rest - 1) {
          const Position line = rest & -rest;
          const bool middle = length == 2 &&
                              (line & geometry.BoxLines(std::countr_zero(run.boxes))) &&
                              (line & geometry.BoxLines(63 - std::countl_zero(run.boxes)));
          add(line, length, length == 1 || middle ? kNoBound : -(length - 2), handed);
        }
      } else if (length == 1) {
        addFirst(lines, 1, kNoBound, handed);
      } else if (length == 2) {
        const Position middle = lines & geometry.BoxLines(std::countr_zero(run.boxes)) &
                                geometry.BoxLines(63 - std::countl_zero(run.boxes));
        if (middle) add(middle, 2, kNoBound, handed);
      } else {
        addFirst(lines, length, -(length - 2), handed);
      }
    });
  }
  // Anything else (nothing known of what it hands over) goes first, centre first.
  for (; candidates; candidates &= candidates - 1) add(candidates & -candidates, 0, kNoBound, 0);
  int i = from;
  for (; classes; classes &= classes - 1)
    for (Position rest = ranks[std::countr_zero(classes)]; rest; rest &= rest - 1) {
      const int rank = std::countr_zero(rest);
      moves.lines[i] = static_cast<int8_t>(geometry.LineAtRank(rank));
      moves.bounds[i] = bounds[rank];
      moves.handed[i] = handedBy[rank];
      ++i;
    }
  moves.size = i;
}

void ComponentsOf(const Geometry& geometry, Position position, uint64_t two,
                  std::vector<int>& components) {
  components.clear();
  ForEachRun(geometry, two, position, [&](const Run& run) {
    const int length = std::popcount(run.boxes);
    components.push_back(run.loop ? -length : length);
  });
}

}  // namespace TsGame
