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
    : _geometry(geometry), _table(size_t{1} << tableBits), _mask((uint64_t{1} << tableBits) - 2) {}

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

BattleKey ChainBattle::KeyOf(Position part) const {
  return ShapeKey(_geometry, _geometry.Canonical(part));
}

// Two entries per bucket, the bucket chosen by the key's first half.
int ChainBattle::Lookup(const BattleKey& key) const {
  const uint64_t index = key.first & _mask;
  for (uint64_t i = index; i < index + 2; ++i)
    if (_table[i].first == key.first && _table[i].second != 0 &&
        (_table[i].second & kKeyMask) == (key.second & kKeyMask))
      return static_cast<int>(_table[i].second >> kValueShift);
  return 0;
}

void ChainBattle::Store(const BattleKey& key, int code) {
  const uint64_t index = key.first & _mask;
  // The first place while it is free, else the second: recent entries replace older ones there.
  const Entry& first = _table[index];
  const bool here = first.second == 0 || (first.first == key.first &&
                                          (first.second & kKeyMask) == (key.second & kKeyMask));
  const uint64_t coded = (key.second & kKeyMask) | uint64_t(code) << kValueShift;
  _table[here ? index : index + 1] = {key.first, coded};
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
  const BattleKey key = KeyOf(part);
  if (const int code = Lookup(key)) return code != 1;
  if (++_nodes > _limit) {
    _aborted = true;
    return false;
  }
  const Sides sides(_geometry, part);
  // The options, each first looked up: one the table shows lost for the other side wins at once,
  // one it shows won for them is no use; only the others are searched.
  std::array<Position, kMaxLines> unknown;
  int count = 0;
  for (Position rest = _geometry.WithoutRedundant(_geometry.AllLines() & ~part); rest;
       rest &= rest - 1) {
    Position after;
    if (ClassifyBattleLine(_geometry, sides, part, std::countr_zero(rest), &after) ==
        BattleLine::kLoony)
      continue;
    const int known = KnownWins(after);
    if (known == 0) {
      Store(key, kWinCode);
      return true;
    }
    if (known == kUnknown) unknown[count++] = after;
  }
  for (int i = 0; i < count; ++i) {
    const bool option = WinsParts(unknown[i]);
    if (_aborted) return false;
    if (!option) {
      Store(key, kWinCode);
      return true;
    }
  }
  Store(key, 1);  // every option wins for the other side: the value is 0
  return false;
}

int ChainBattle::KnownWins(Position position) const {
  std::array<Position, 32> parts;
  const int count = Parts(position, parts);
  if (count == 0) return 0;
  if (count == 1) {
    const int code = Lookup(KeyOf(parts[0]));
    return code == 0 ? kUnknown : code != 1;
  }
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const int code = Lookup(KeyOf(parts[i]));
    if (code == 0 || code == kWinCode) return kUnknown;
    value ^= code - 1;
  }
  return value != 0;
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
  const BattleKey key = KeyOf(part);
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
