// The chain battle's solver against an exhaustive reference of the game it values.
#include "chain_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle_key.h"
#include "position_text.h"
#include "rules.h"
#include "support.h"

namespace TsGame::Testing {
namespace {

// The impartial game itself, unreduced: every line is a move, a line that completes a box obliges
// another move, a player with no move left loses; played beside a nim heap of 0 to kHeaps - 1
// counters (a move there takes counters and passes the turn). For each position and heap size,
// whether the side to move wins. Its own line numbering (vertical lines first) and box masks;
// nothing of the engine but the names of lines.
class BattleReference {
 public:
  static constexpr int kHeaps = 16;

  BattleReference(int width, int height) {
    for (int t = 1; t < height; ++t)
      for (int s = 0; s < width; ++s) _names.push_back({s, t, Vertical});
    for (int t = 0; t < height; ++t)
      for (int s = 1; s < width; ++s) _names.push_back({s, t, Horizontal});
    std::vector<uint32_t> boxes;
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x) {
        uint32_t mask = 0;
        for (LineName side : {LineName{x + 1, y, Horizontal}, LineName{x + 1, y + 1, Horizontal},
                              LineName{x, y + 1, Vertical}, LineName{x + 1, y + 1, Vertical}})
          mask |= uint32_t{1} << Index(side);
        boxes.push_back(mask);
      }
    const int lines = static_cast<int>(_names.size());
    // Per line, the boxes it bounds.
    std::vector<std::vector<uint32_t>> boxesOf(lines);
    for (uint32_t box : boxes)
      for (int l = 0; l < lines; ++l)
        if (box >> l & 1) boxesOf[l].push_back(box);
    const uint32_t count = uint32_t{1} << lines;
    _wins.assign(count, 0);
    for (uint32_t p = count; p-- > 0;) {
      // Bit k: the mover wins with a heap of k beside the board.
      uint16_t wins = 0;
      for (int l = 0; l < lines; ++l) {
        if (p >> l & 1) continue;
        const uint32_t next = p | (uint32_t{1} << l);
        bool completes = false;
        for (uint32_t box : boxesOf[l]) completes |= (next & box) == box;
        // Completing a box: the same player moves on; otherwise the other does.
        wins |= completes ? _wins[next] : static_cast<uint16_t>(~_wins[next]);
      }
      // Taking counters leaves a smaller heap to the other player.
      bool lostBelow = false;
      for (int k = 0; k < kHeaps; ++k) {
        if (lostBelow) wins |= uint16_t(1u << k);
        lostBelow |= !(wins >> k & 1);
      }
      _wins[p] = wins;
    }
  }

  int Index(LineName name) const {
    for (size_t i = 0; i < _names.size(); ++i)
      if (_names[i] == name) return static_cast<int>(i);
    return -1;
  }
  uint32_t Own(const Geometry& geometry, Position position) const {
    uint32_t own = 0;
    for (Position rest = position; rest; rest &= rest - 1)
      own |= uint32_t{1} << Index(geometry.Name(std::countr_zero(rest)));
    return own;
  }
  // The heap sizes beside which the mover loses, as bits.
  uint16_t Losses(const Geometry& geometry, Position position) const {
    return static_cast<uint16_t>(~_wins[Own(geometry, position)]);
  }

 private:
  std::vector<LineName> _names;
  std::vector<uint16_t> _wins;
};

// One reference per board and test process.
const BattleReference& BattleReferenceFor(int width, int height) {
  static std::map<std::pair<int, int>, std::unique_ptr<BattleReference>> built;
  auto& slot = built[{width, height}];
  if (!slot) slot = std::make_unique<BattleReference>(width, height);
  return *slot;
}

struct Board {
  int width, height;
};

class ChainBattleTest : public ::testing::TestWithParam<Board> {};

// A position's nim-value is the one heap beside which the mover loses. Every position with no box
// to take, on boards small enough to enumerate.
TEST_P(ChainBattleTest, ValuesEveryPositionAsTheExhaustiveGameDoes) {
  const Geometry geometry(GetParam().width, GetParam().height);
  const BattleReference& reference = BattleReferenceFor(GetParam().width, GetParam().height);
  // One solver asked only who wins, from a table of its own: the cheaper search stands alone.
  ChainBattle battle(geometry, 16), winner(geometry, 16);
  const uint64_t count = uint64_t{1} << geometry.LineCount();
  int checked = 0, nonZero = 0, large = 0;
  for (uint64_t p = 0; p < count; ++p) {
    if (Sides(geometry, p).three != 0) continue;
    const int wins = winner.Wins(p);
    const int value = battle.Value(p);
    const uint16_t losses = reference.Losses(geometry, p);
    ASSERT_EQ(wins, (losses & 1) == 0) << "position " << FormatPosition(geometry, p);
    ++checked;
    nonZero += value != 0;
    large += value >= 2;
    if (value < BattleReference::kHeaps)
      ASSERT_EQ(losses, 1u << value) << "position " << FormatPosition(geometry, p);
    else
      ASSERT_EQ(losses, 0) << "position " << FormatPosition(geometry, p);
  }
  // The boards give values beyond 0 and 1, so the exclusive or of parts is put to the test.
  EXPECT_GT(nonZero, checked / 10);
  EXPECT_GT(large, 0);
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, ChainBattleTest,
                         ::testing::Values(Board{3, 3}, Board{3, 4}, Board{4, 3}, Board{2, 5},
                                           Board{5, 2}, Board{3, 5}));

// Whether the unfinished boxes of `position` are one piece, joined by undrawn lines.
bool OnePart(const Geometry& geometry, Position position) {
  const Position open = geometry.AllLines() & ~position;
  uint64_t boxes = 0;
  for (Position rest = open; rest; rest &= rest - 1)
    boxes |= geometry.LineBoxSet(std::countr_zero(rest));
  uint64_t reached = boxes & -boxes;
  for (uint64_t before = 0; before != reached;) {
    before = reached;
    for (Position rest = open; rest; rest &= rest - 1) {
      const uint64_t ends = geometry.LineBoxSet(std::countr_zero(rest));
      if (ends & reached) reached |= ends;
    }
  }
  return reached == boxes;
}

// Parts of one shape have one nim-value: every position of one part on the small boards (a
// sample on 4x4), grouped by key, agrees with the exhaustive game. And the key does group.
struct KeyCase {
  int width, height;
  int sample;  // 0: every position
};

class ShapeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShapeKeyTest, PartsOfOneShapeHaveOneValue) {
  const Geometry geometry(GetParam().width, GetParam().height);
  const BattleReference& reference = BattleReferenceFor(GetParam().width, GetParam().height);
  std::vector<Position> positions;
  if (GetParam().sample == 0) {
    for (uint64_t p = 0; p < uint64_t{1} << geometry.LineCount(); ++p) positions.push_back(p);
  } else {
    positions = RandomPositions(geometry, GetParam().sample, 0, 91);
  }
  // By the key of the position itself, and of its first image under the symmetries (as the solver
  // keys its parts): the reference's losses and the position that gave them first.
  using Seen = std::map<std::pair<uint64_t, uint64_t>, std::pair<uint16_t, Position>>;
  Seen raw, solver;
  std::map<Position, int> canonical;
  int checked = 0;
  for (Position p : positions) {
    if (p == geometry.AllLines() || Sides(geometry, p).three != 0 || !OnePart(geometry, p))
      continue;
    const uint16_t losses = reference.Losses(geometry, p);
    const Position image = geometry.Canonical(p);
    for (auto [seen, key] :
         {std::pair{&raw, ShapeKey(geometry, p)}, std::pair{&solver, ShapeKey(geometry, image)}}) {
      const auto [at, added] = seen->try_emplace({key.first, key.second}, losses, p);
      ASSERT_EQ(at->second.first, losses) << FormatPosition(geometry, p) << " has the key of "
                                          << FormatPosition(geometry, at->second.second);
    }
    canonical.try_emplace(image, 0);
    ++checked;
  }
  EXPECT_GT(checked, 100);
  // Over every position, fewer shapes than positions up to the board's symmetries (3x4 dots: 1056
  // and 1284, 3x5: 15826 and 19629).
  if (GetParam().sample == 0) {
    EXPECT_LT(solver.size() * 10, canonical.size() * 9)
        << solver.size() << " keys, " << canonical.size() << " positions";
  }
}

INSTANTIATE_TEST_SUITE_P(SmallBoards, ShapeKeyTest,
                         ::testing::Values(KeyCase{3, 4, 0}, KeyCase{4, 3, 0}, KeyCase{3, 5, 0},
                                           KeyCase{5, 3, 0}, KeyCase{4, 4, 100000}));

// The same on 4x4 dots, a random sample of positions at every number of lines drawn.
TEST(ChainBattle, ValuesRandomFourByFourPositionsAsTheExhaustiveGameDoes) {
  const Geometry geometry(4, 4);
  const BattleReference& reference = BattleReferenceFor(4, 4);
  ChainBattle battle(geometry, 20);
  int checked = 0;
  for (Position p : RandomPositions(geometry, 60000, 0, 77)) {
    if (Sides(geometry, p).three != 0) continue;
    const int value = battle.Value(p);
    ASSERT_LT(value, BattleReference::kHeaps);
    ASSERT_EQ(reference.Losses(geometry, p), 1u << value)
        << "position " << FormatPosition(geometry, p);
    ++checked;
  }
  EXPECT_GT(checked, 20000);
}

// A budget too small gives kUnknown; what was finished stays right, and a later call with room
// enough finishes the value.
TEST(ChainBattle, AnExhaustedBudgetAnswersUnknownAndLeavesTheTableSound) {
  const Geometry geometry(4, 4);
  const BattleReference& reference = BattleReferenceFor(4, 4);
  ChainBattle battle(geometry, 16);
  const Position empty = 0;
  int unknown = 0;
  for (uint64_t budget = 1; budget < 4096; budget *= 2) {
    const int value = battle.Value(empty, budget);
    if (value == ChainBattle::kUnknown) {
      ++unknown;
      continue;
    }
    ASSERT_EQ(reference.Losses(geometry, empty), 1u << value);
  }
  EXPECT_GT(unknown, 0);
  const int value = battle.Value(empty);
  EXPECT_EQ(reference.Losses(geometry, empty), 1u << value);
  for (Position p : RandomPositions(geometry, 3000, 4, 5)) {
    if (Sides(geometry, p).three != 0) continue;
    ASSERT_EQ(reference.Losses(geometry, p), 1u << battle.Value(p));
  }
}

struct LineCase {
  const char* lines;
  const char* line;
  BattleLine kind;
  const char* after;  // with the receiver's takes (for a safe line or a sacrifice)
};

class BattleLineTest : public ::testing::TestWithParam<LineCase> {};

// On 4x4 dots: which lines are safe, which hand over boxes that cannot be declined (and what the
// receiver then takes), which are loony.
TEST_P(BattleLineTest, TellsSafeLinesSacrificesAndLoonyLines) {
  const Geometry geometry(4, 4);
  std::string error;
  const auto position = ParsePosition(geometry, GetParam().lines, &error);
  ASSERT_TRUE(position) << error;
  const auto line = ParsePosition(geometry, GetParam().line, &error);
  ASSERT_TRUE(line) << error;
  Position after = 0;
  EXPECT_EQ(ClassifyBattleLine(geometry, Sides(geometry, *position), *position,
                               std::countr_zero(*line), &after),
            GetParam().kind);
  if (GetParam().kind != BattleLine::kLoony) {
    const auto expected = ParsePosition(geometry, GetParam().after, &error);
    ASSERT_TRUE(expected) << error;
    EXPECT_EQ(FormatPosition(geometry, after), FormatPosition(geometry, *expected));
  }
}

// The top row of boxes is bounded by h1.0 h2.0 h3.0 above and h1.1 h2.1 h3.1 below; the top left
// box by v0.1 and v1.1 at its sides.
INSTANTIATE_TEST_SUITE_P(
    Lines, BattleLineTest,
    ::testing::Values(
        LineCase{"", "h1.0", BattleLine::kSafe, "h1.0"},
        // The corner box has two sides: a third hands it over, taken through its last side.
        LineCase{"h1.0 v0.1", "h1.1", BattleLine::kSacrifice, "h1.0 v0.1 h1.1 v1.1"},
        // A pair along the top, cut in its middle: both boxes taken.
        LineCase{"h1.0 h2.0 h1.1 h2.1", "v1.1", BattleLine::kSacrifice,
                 "h1.0 h2.0 h1.1 h2.1 v1.1 v0.1 v2.1"},
        // The same pair opened at an end: the receiver may decline the two.
        LineCase{"h1.0 h2.0 h1.1 h2.1", "v0.1", BattleLine::kLoony, ""},
        // A corridor of three, opened anywhere.
        LineCase{"h1.0 h2.0 h3.0 h1.1 h2.1 h3.1", "v2.1", BattleLine::kLoony, ""},
        LineCase{"h1.0 h2.0 h3.0 h1.1 h2.1 h3.1", "v3.1", BattleLine::kLoony, ""},
        // The four top left boxes with their outer sides drawn: a loop, whatever line opens it.
        LineCase{"h1.0 h2.0 v0.1 v0.2 h1.2 h2.2 v2.1 v2.2", "h1.1", BattleLine::kLoony, ""}));

}  // namespace
}  // namespace TsGame::Testing
