#include "leaf_judgement.h"

#include <algorithm>
#include <bit>

#include "rules.h"

namespace TsGame {

namespace {

// With more safe lines left than this, the rule weighs in.
constexpr int kOpenBoard = 6;
// What the side the rule favours gets more: two boxes keep the value's parity.
constexpr int kControlShare = 2;

int LongChains(const Geometry& geometry, const Sides& sides, Position position) {
  uint64_t pending = sides.two;
  int longChains = 0;
  while (pending) {
    uint64_t run = pending & (~pending + 1);
    // Each box joins the frontier once: what is already in the run is not added again.
    for (uint64_t frontier = run; frontier;) {
      const int box = std::countr_zero(frontier);
      frontier &= frontier - 1;
      for (Position open = geometry.BoxLines(box) & ~position; open; open &= open - 1) {
        const uint64_t beyond = geometry.LineBoxSet(std::countr_zero(open)) & sides.two & ~run;
        run |= beyond;
        frontier |= beyond;
      }
    }
    pending &= ~run;
    longChains += std::popcount(run) >= 3;
  }
  return longChains;
}

// Safe lines drawn in turn, centre first, until none is left; then the chains and loops valued
// for whoever must open one (0 when the board is not only chains and loops). For the side to
// move first; no box may be left to take.
int PlayOut(const Geometry& geometry, Position position, ChainSolver& chains,
            std::vector<int>& components) {
  int sign = 1;
  for (;;) {
    const Sides sides(geometry, position);
    int safe = -1;
    for (int line : geometry.CentreFirst())
      if (!(position >> line & 1) && IsSafe(geometry, sides, line)) {
        safe = line;
        break;
      }
    if (safe < 0)
      return ChainsAndLoops(geometry, sides, position, components) ? sign * chains.Value(components)
                                                                   : 0;
    position |= Bit(safe);
    sign = -sign;
  }
}

}  // namespace

int LongChains(const Geometry& geometry, Position position) {
  return LongChains(geometry, Sides(geometry, position), position);
}

int JudgeLeaf(const Geometry& geometry, Position position, ChainSolver& chains,
              std::vector<int>& components) {
  const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, position);
  const int gain = TakeEveryBox(geometry, position);
  int value = gain + PlayOut(geometry, position, chains, components);

  const Sides sides(geometry, position);
  const Position open = geometry.AllLines() & ~position;
  int safe = 0;
  for (Position rest = open; rest; rest &= rest - 1)
    safe += IsSafe(geometry, sides, std::countr_zero(rest));
  if (safe > kOpenBoard) {
    const int boxesLeft = geometry.BoxCount() - sides.complete;
    const bool inControl =
        (std::popcount(open) - boxesLeft + LongChains(geometry, sides, position)) & 1;
    value += inControl ? kControlShare : -kControlShare;
  }
  return std::clamp(value, -remaining, remaining);
}

}  // namespace TsGame
