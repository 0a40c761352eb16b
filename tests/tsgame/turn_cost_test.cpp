// The one formula both reviews (the engine's and the game's) judge a turn by: what it cost
// against best play, from the bounds of the values before and after it.
#include "tsgame_turn_cost.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "analysis.h"

namespace TsGame::Testing {
namespace {

struct CostCase {
  const char* name;
  Bounds before;
  int won;
  Bounds after;
  Bounds cost;
};

std::ostream& operator<<(std::ostream& out, const CostCase& c) {
  return out << c.name;
}

class TurnCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(TurnCostTest, CostsWhatTheTurnGaveUp) {
  const CostCase& c = GetParam();
  const Bounds cost = TurnCost(c.before, c.won, c.after);
  EXPECT_EQ(cost.low, c.cost.low);
  EXPECT_EQ(cost.high, c.cost.high);
}

INSTANTIATE_TEST_SUITE_P(Values, TurnCostTest,
                         ::testing::Values(
                             // Exact values: the cost is exact.
                             CostCase{"best quiet turn", {2, 2}, 0, {-2, -2}, {0, 0}},
                             CostCase{
                                 "quiet turn that gave two boxes", {3, 3}, 0, {-1, -1}, {2, 2}},
                             CostCase{"took one, then gave two", {3, 3}, 1, {0, 0}, {2, 2}},
                             CostCase{"took three, kept the rest", {4, 4}, 3, {-1, -1}, {0, 0}},
                             CostCase{"last turn filled the board", {2, 2}, 2, {0, 0}, {0, 0}},
                             // Bounds: the cost's bounds come from the same bounds of both values.
                             CostCase{"before not settled", {1, 5}, 0, {-1, -1}, {0, 4}},
                             CostCase{"after not settled", {2, 2}, 0, {-3, 3}, {0, 5}},
                             CostCase{"neither settled", {0, 4}, 1, {1, 3}, {0, 6}},
                             CostCase{"surely lost some", {4, 6}, 0, {-2, 0}, {2, 6}},
                             // Never below 0, even from bounds that are not yet consistent.
                             CostCase{"bounds below zero", {-2, -2}, 0, {1, 1}, {0, 0}}),
                         [](const auto& param) {
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Any record with `low` and `high` works alike: the game's own range of 32-bit values too.
TEST(TurnCostTest, TakesAnyBoundsRecord) {
  struct Range {
    int32_t low = 0;
    int32_t high = 0;
  };
  constexpr Range cost = TurnCost(Range{5, 7}, 1, Range{-2, 1});
  static_assert(cost.low == 2 && cost.high == 7);
  EXPECT_EQ(cost.low, 2);
}

}  // namespace
}  // namespace TsGame::Testing
