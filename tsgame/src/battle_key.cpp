#include "battle_key.h"

#include <algorithm>
#include <array>
#include <bit>

#include "rules.h"

namespace TsGame {

namespace {

constexpr int kGround = 63;    // the far end of a chain that runs into the border
constexpr int kLongChain = 3;  // a chain's length as kept: 0, 1, 2 or long
// What the key of a part without joints describes: a chain from the border to the border, or a
// loop.
constexpr uint64_t kChainToken = 1000, kLoopToken = 2000;

uint64_t Mix(uint64_t x) {
  x ^= x >> 30, x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27, x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Two multiplicative hashes of the description's small numbers, mixed once at the end.
class Hasher {
 public:
  void Add(uint64_t token) {
    _first = (_first ^ token) * 0x100000001B3ull;
    _second = (_second + token) * 0xD6E8FEB86659FD93ull;
    _second ^= _second >> 32;
  }
  BattleKey Key() const { return {Mix(_first), Mix(_second ^ 0x632BE59BD9B4E019ull)}; }

 private:
  uint64_t _first = 0xCBF29CE484222325ull, _second = 0x13198A2E03707344ull;
};

int Across(const Geometry& geometry, int line, int box) {
  const int a = geometry.LineBox(line, 0);
  return a == box ? geometry.LineBox(line, 1) : a;
}

}  // namespace

BattleKey ShapeKey(const Geometry& geometry, Position part) {
  const Position open = geometry.AllLines() & ~part;
  const Sides sides(geometry, part);
  const uint64_t boxes = geometry.AllBoxes() & ~sides.four;
  // Joints have at most one side drawn, the coins of chains two (none has three).
  const uint64_t joints = boxes & ~sides.twoOrMore;
  std::array<int8_t, 64> rank;
  int joint = 0;
  for (uint64_t rest = joints; rest; rest &= rest - 1)
    rank[std::countr_zero(rest)] = static_cast<int8_t>(joint++);
  Hasher hasher;
  if (joints == 0) {
    bool toGround = false;
    for (Position rest = open; rest; rest &= rest - 1)
      toGround |= geometry.LineBox(std::countr_zero(rest), 1) == kNoBox ||
                  geometry.LineBox(std::countr_zero(rest), 0) == kNoBox;
    const int coins = std::popcount(boxes);
    hasher.Add(toGround ? kChainToken + std::min(coins, kLongChain) : kLoopToken);
    return hasher.Key();
  }
  for (uint64_t rest = joints; rest; rest &= rest - 1) {
    const int box = std::countr_zero(rest);
    std::array<int, 4> ends{};
    int count = 0;
    for (Position l = geometry.BoxLines(box) & open; l; l &= l - 1) {
      // Along the chain that leaves through this line to the joint or the border it ends at.
      int line = std::countr_zero(l), at = Across(geometry, line, box), length = 0;
      while (sides.Is(sides.two, at)) {
        ++length;
        line = std::countr_zero(geometry.BoxLines(at) & open & ~Bit(line));
        at = Across(geometry, line, at);
      }
      ends[count++] = (at == kNoBox ? kGround : rank[at]) * 4 + std::min(length, kLongChain);
    }
    std::sort(ends.begin(), ends.begin() + count);
    hasher.Add(static_cast<uint64_t>(count));
    for (int i = 0; i < count; ++i) hasher.Add(static_cast<uint64_t>(ends[i]) + 8);
  }
  return hasher.Key();
}

}  // namespace TsGame
