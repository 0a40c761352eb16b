#include "chain_battle.h"

#include <bit>

namespace TsGame {

namespace {

constexpr int kValueShift = 60;
constexpr uint64_t kKeyMask = (uint64_t{1} << kValueShift) - 1;
// An entry's code: value + 1 for the values up to kLargestStored, kWinCode for a position known
// only to be won (its value is not 0), 0 for an empty entry.
constexpr int kLargestStored = 13;
constexpr int kWinCode = 15;

// The undrawn line of a box with two sides drawn other than `line`, and the box beyond it.
int OtherOpenLine(const Geometry& geometry, Position position, int box, int line) {
  return std::countr_zero(geometry.BoxLines(box) & ~position & ~Bit(line));
}
int Beyond(const Geometry& geometry, int line, int box) {
  const int a = geometry.LineBox(line, 0);
  return a == box ? geometry.LineBox(line, 1) : a;
}

}  // namespace

BattleLine ClassifyBattleLine(const Geometry& geometry, const Sides& sides, Position position,
                              int line, Position* after) {
  Position drawn = position | Bit(line);
  // A box with two sides that the line touches gets its third; the receiver takes it through its
  // last line, which leads on. Where that leads to another box with two sides, the run handed over
  // has two boxes at least on that side and the receiver may decline: the line is loony. So only a
  // single box, or a pair cut in its middle, is handed over without a choice.
  for (int which = 0; which < 2; ++which) {
    const int box = geometry.LineBox(line, which);
    if (!sides.Is(sides.two, box)) continue;
    const int last = OtherOpenLine(geometry, position, box, line);
    if (sides.Is(sides.two, Beyond(geometry, last, box))) return BattleLine::kLoony;
    drawn |= Bit(last);
  }
  if (after) *after = drawn;
  return drawn == (position | Bit(line)) ? BattleLine::kSafe : BattleLine::kSacrifice;
}

ChainBattle::ChainBattle(const Geometry& geometry, int tableBits)
    : _geometry(geometry),
      _table(size_t{1} << tableBits, 0),
      _mask((uint64_t{1} << tableBits) - 2) {}

int ChainBattle::Value(Position position, uint64_t budget) {
  _aborted = false;
  _limit = budget == kNoBudget || _nodes > kNoBudget - budget ? kNoBudget : _nodes + budget;
  const int value = ValueOfParts(position);
  _limit = kNoBudget;
  return _aborted ? kUnknown : value;
}

int ChainBattle::Wins(Position position, uint64_t budget) {
  _aborted = false;
  _limit = budget == kNoBudget || _nodes > kNoBudget - budget ? kNoBudget : _nodes + budget;
  const bool wins = WinsParts(position);
  _limit = kNoBudget;
  return _aborted ? kUnknown : wins;
}

// Two entries per bucket, the bucket chosen by a hash of the key.
int ChainBattle::Lookup(Position key) const {
  const uint64_t index = (key * 0x9E3779B97F4A7C15ull >> 20) & _mask;
  for (uint64_t i = index; i < index + 2; ++i)
    if (_table[i] != 0 && (_table[i] & kKeyMask) == key)
      return static_cast<int>(_table[i] >> kValueShift);
  return 0;
}

void ChainBattle::Store(Position key, int code) {
  const uint64_t index = (key * 0x9E3779B97F4A7C15ull >> 20) & _mask;
  // The first place while it is free, else the second: recent entries replace older ones there.
  const uint64_t i = _table[index] == 0 || (_table[index] & kKeyMask) == key ? index : index + 1;
  _table[i] = key | uint64_t(code) << kValueShift;
}

int ChainBattle::Parts(Position position, std::array<Position, 32>& parts) const {
  const Position all = _geometry.AllLines();
  const Position open = all & ~position;
  if (open == 0) return 0;
  const Openings openings(_geometry, position);
  // The unfinished boxes, each with an undrawn line; a part grows from one of them by its
  // neighbours across undrawn lines until it has them all.
  uint64_t pending = 0;
  for (Position rest = open; rest; rest &= rest - 1)
    pending |= _geometry.LineBoxSet(std::countr_zero(rest));
  int count = 0;
  while (pending) {
    uint64_t boxes = pending & -pending;
    for (uint64_t grown = boxes | openings.Neighbours(boxes); grown != boxes;
         grown = boxes | openings.Neighbours(boxes))
      boxes = grown;
    pending &= ~boxes;
    const Position lines = _geometry.LinesOfBoxes(boxes) & open;
    // The part alone: every line of the other parts drawn.
    parts[count++] = lines == open ? position : all & ~lines;
  }
  return count;
}

bool ChainBattle::WinsParts(Position position) {
  std::array<Position, 32> parts;
  const int count = Parts(position, parts);
  if (count == 0) return false;
  if (count == 1) return WinsPart(parts[0]);
  int value = 0;
  for (int i = 0; i < count; ++i) {
    value ^= ValueOfPart(parts[i]);
    if (_aborted) return false;
  }
  return value != 0;
}

bool ChainBattle::WinsPart(Position part) {
  const Position key = _geometry.Canonical(part);
  if (const int code = Lookup(key)) return code != 1;
  if (++_nodes > _limit) {
    _aborted = true;
    return false;
  }
  const Sides sides(_geometry, part);
  for (Position rest = _geometry.WithoutRedundant(_geometry.AllLines() & ~part); rest;
       rest &= rest - 1) {
    Position after;
    if (ClassifyBattleLine(_geometry, sides, part, std::countr_zero(rest), &after) ==
        BattleLine::kLoony)
      continue;
    const bool option = WinsParts(after);
    if (_aborted) return false;
    if (!option) {
      Store(key, kWinCode);
      return true;
    }
  }
  Store(key, 1);  // every option wins for the other side: the value is 0
  return false;
}

int ChainBattle::ValueOfParts(Position position) {
  std::array<Position, 32> parts;
  const int count = Parts(position, parts);
  int value = 0;
  for (int i = 0; i < count; ++i) {
    value ^= ValueOfPart(parts[i]);
    if (_aborted) return 0;
  }
  return value;
}

int ChainBattle::ValueOfPart(Position part) {
  const Position key = _geometry.Canonical(part);
  const int code = Lookup(key);
  if (code != 0 && code != kWinCode) return code - 1;
  if (++_nodes > _limit) {
    _aborted = true;
    return 0;
  }
  const Sides sides(_geometry, part);
  uint64_t seen = 0;  // the values of the options, as bits
  for (Position rest = _geometry.WithoutRedundant(_geometry.AllLines() & ~part); rest;
       rest &= rest - 1) {
    Position after;
    if (ClassifyBattleLine(_geometry, sides, part, std::countr_zero(rest), &after) ==
        BattleLine::kLoony)
      continue;
    const int option = ValueOfParts(after);
    if (_aborted) return 0;
    if (option < 64) seen |= uint64_t{1} << option;
  }
  const int value = std::countr_one(seen);  // the least value no option has
  if (value <= kLargestStored) Store(key, value + 1);
  return value;
}

}  // namespace TsGame
