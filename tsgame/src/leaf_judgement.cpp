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
// With at most this many safe lines left, the chain battle is asked who gets control: with more,
// its solver seldom answers within a leaf's budget, and the time it spends trying is lost.
constexpr int kBattleSafeLines = 4;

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

// Safe lines drawn in turn, centre first, until none is left: the board then, and +1 when the side
// that was to move is to move again there (-1 when the other side is). No box may be left to take.
Position PlaySafeLines(const Geometry& geometry, Position position, int& sign) {
  sign = 1;
  for (;;) {
    const Sides sides(geometry, position);
    int safe = -1;
    for (int line : geometry.CentreFirst())
      if (!(position >> line & 1) && IsSafe(geometry, sides, line)) {
        safe = line;
        break;
      }
    if (safe < 0) return position;
    position |= Bit(safe);
    sign = -sign;
  }
}

// The judgement of a board with no box to take, without the chain battle: the play-out's chains
// and loops valued for whoever must open one (0 when the board is not only chains and loops), and
// while many safe lines are left, the long-chain rule's share.
int JudgeByRule(const Geometry& geometry, Position position, ChainSolver& chains,
                std::vector<int>& components) {
  int sign;
  const Position end = PlaySafeLines(geometry, position, sign);
  const Sides endSides(geometry, end);
  int value =
      ChainsAndLoops(geometry, endSides, end, components) ? sign * chains.Value(components) : 0;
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
  return value;
}

}  // namespace

int LongChains(const Geometry& geometry, Position position) {
  return LongChains(geometry, Sides(geometry, position), position);
}

int JudgeLeaf(const Geometry& geometry, Position position, ChainSolver& chains,
              std::vector<int>& components) {
  const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, position);
  const int gain = TakeEveryBox(geometry, position);
  return std::clamp(gain + JudgeByRule(geometry, position, chains, components), -remaining,
                    remaining);
}

int JudgeLeaf(const Geometry& geometry, Position position, ChainSolver& chains, ChainBattle& battle,
              uint64_t budget, std::vector<int>& components) {
  const int remaining = geometry.BoxCount() - CompletedBoxes(geometry, position);
  const int gain = TakeEveryBox(geometry, position);
  const Sides sides(geometry, position);
  int safe = 0;
  for (Position rest = geometry.AllLines() & ~position; rest && safe <= kBattleSafeLines;
       rest &= rest - 1)
    safe += IsSafe(geometry, sides, std::countr_zero(rest));
  const int wins = safe <= kBattleSafeLines ? battle.Wins(position, budget) : ChainBattle::kUnknown;
  if (wins == ChainBattle::kUnknown)
    return std::clamp(gain + JudgeByRule(geometry, position, chains, components), -remaining,
                      remaining);
  // The play-out gives the shape of the board once the safe lines are gone; the battle tells who
  // wins the fight over them. Where the play-out's end has the other side win the battle (its
  // short chains counted), the board is valued with the other side to move there.
  int sign;
  const Position end = PlaySafeLines(geometry, position, sign);
  const int endWins = battle.Wins(end, budget);
  if (endWins != ChainBattle::kUnknown && ((endWins == 1) == (sign > 0)) != (wins == 1))
    sign = -sign;
  // The runs of boxes with two sides as chains and loops, those between boxes with fewer sides
  // too: those boxes join runs later, which makes the count a guess there, and exact on a board
  // of only chains and loops.
  const Sides endSides(geometry, end);
  ComponentsOf(geometry, end, endSides.two, components);
  return std::clamp(gain + sign * chains.Value(components), -remaining, remaining);
}

}  // namespace TsGame
