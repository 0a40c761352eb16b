#include "rules.h"

#include <bit>

namespace TsGame {

Sides::Sides(const Geometry& geometry, Position position) {
  for (int b = 0; b < geometry.BoxCount(); ++b)
    count[b] = static_cast<int8_t>(std::popcount(position & geometry.BoxLines(b)));
}

int Completes(const Geometry& geometry, const Sides& sides, int line) {
  int done = 0;
  for (int which = 0; which < 2; ++which) {
    const int box = geometry.LineBox(line, which);
    if (box != kNoBox && sides.count[box] == 3) ++done;
  }
  return done;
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

}  // namespace

int ForcedCapture(const Geometry& geometry, const Sides& sides, Position position) {
  for (int b = 0; b < geometry.BoxCount(); ++b) {
    if (sides.count[b] != 3) continue;
    const int line = MissingLine(geometry, position, b);
    const int other = OtherBox(geometry, line, b);
    if (other == kNoBox || sides.count[other] != 2) return line;
  }
  return -1;
}

int AnyCapture(const Geometry& geometry, const Sides& sides, Position position) {
  for (int b = 0; b < geometry.BoxCount(); ++b)
    if (sides.count[b] == 3) return MissingLine(geometry, position, b);
  return -1;
}

bool IsSafe(const Geometry& geometry, const Sides& sides, int line) {
  for (int which = 0; which < 2; ++which) {
    const int box = geometry.LineBox(line, which);
    if (box != kNoBox && sides.count[box] >= 2) return false;
  }
  return true;
}

void CandidateMoves(const Geometry& geometry, const Sides& sides, Position position,
                    MoveList& moves) {
  moves.size = 0;
  Position captures = 0;
  int decline = -1;  // the line that declines, when every takeable box allows the same one
  bool first = true;
  for (int b = 0; b < geometry.BoxCount(); ++b) {
    if (sides.count[b] != 3) continue;
    const int line = MissingLine(geometry, position, b);
    captures |= Position{1} << line;
    const int other = OtherBox(geometry, line, b);
    int mine = -1;
    if (other != kNoBox && sides.count[other] == 2)
      mine = std::countr_zero(geometry.BoxLines(other) & ~position & ~(Position{1} << line));
    if (first)
      decline = mine, first = false;
    else if (mine != decline)
      decline = -1;
  }
  if (captures != 0) {
    for (Position c = captures; c; c &= c - 1) moves.Add(std::countr_zero(c));
    if (decline >= 0 && !(captures >> decline & 1)) moves.Add(decline);
    return;
  }
  const Position open = ~position & geometry.AllLines();
  int loony[64];
  int loonyCount = 0;
  for (int line : geometry.CentreFirst()) {
    if (position >> line & 1) continue;
    if (open & geometry.EquivalentBefore(line)) continue;
    if (IsSafe(geometry, sides, line))
      moves.Add(line);
    else
      loony[loonyCount++] = line;
  }
  for (int i = 0; i < loonyCount; ++i) moves.Add(loony[i]);
}

bool ChainsAndLoops(const Geometry& geometry, const Sides& sides, Position position,
                    std::vector<int>& components) {
  components.clear();
  uint64_t pending = 0;
  for (int b = 0; b < geometry.BoxCount(); ++b) {
    if (sides.count[b] == 4) continue;
    if (sides.count[b] != 2) return false;
    pending |= uint64_t{1} << b;
  }
  // Walk each component from one box along its undrawn lines.
  while (pending) {
    const int start = std::countr_zero(pending);
    pending &= pending - 1;
    int length = 1;
    bool loop = false;
    const Position startOpen = geometry.BoxLines(start) & ~position;
    for (Position dir = startOpen; dir && !loop; dir &= dir - 1) {
      int line = std::countr_zero(dir);
      int box = start;
      for (;;) {
        const int next = OtherBox(geometry, line, box);
        if (next == kNoBox) break;
        if (next == start) {
          loop = true;
          break;
        }
        pending &= ~(uint64_t{1} << next);
        ++length;
        line = std::countr_zero(geometry.BoxLines(next) & ~position & ~(Position{1} << line));
        box = next;
      }
    }
    components.push_back(loop ? -length : length);
  }
  return true;
}

}  // namespace TsGame
