// The registry of searches under way counts its searchers and never mistakes one position for
// another; the bounds the threads share only narrow.
#include <gtest/gtest.h>

#include "work_sharing.h"

namespace TsGame {
namespace {

TEST(SearchingNow, CountsSearchersUntilTheLastLeaves) {
  SearchingNow now;
  const Position p = 0x0F0F'0F0F'0F0Full;
  const Position q = p | Position{1} << 44;
  EXPECT_FALSE(now.Busy(p));
  ASSERT_TRUE(now.Enter(p));
  ASSERT_TRUE(now.Enter(p));
  EXPECT_TRUE(now.Busy(p));
  EXPECT_FALSE(now.Busy(q)) << "another position is not under way";
  now.Leave(p);
  EXPECT_TRUE(now.Busy(p)) << "one searcher is left";
  now.Leave(p);
  EXPECT_FALSE(now.Busy(p));
  // A registration lasts as long as its guard; none without a registry.
  {
    const SearchingNow::Registration registration(&now, p);
    EXPECT_TRUE(now.Busy(p));
    const SearchingNow::Registration none(nullptr, q);
    EXPECT_FALSE(now.Busy(q));
  }
  EXPECT_FALSE(now.Busy(p));
}

// A position whose slot another holds is not registered, nor seen as under way, and takes the
// slot once it is free. So are the largest positions (60 lines) and a crowd of searchers.
TEST(SearchingNow, RefusesWhatItCannotHold) {
  SearchingNow now;
  const Position held = 1;
  ASSERT_TRUE(now.Enter(held));
  Position other = 2;
  while (now.Enter(other)) {
    now.Leave(other);
    ++other;
  }
  EXPECT_FALSE(now.Busy(other));
  EXPECT_TRUE(now.Busy(held));
  now.Leave(held);
  ASSERT_TRUE(now.Enter(other));
  EXPECT_TRUE(now.Busy(other));
  EXPECT_FALSE(now.Busy(held));
  now.Leave(other);

  const Position full = (Position{1} << 60) - 1;
  int entered = 0;
  while (entered < 100 && now.Enter(full)) ++entered;
  EXPECT_GT(entered, 3);
  EXPECT_LT(entered, 100) << "the count must not run into the position";
  for (int i = 0; i < entered; ++i) {
    EXPECT_TRUE(now.Busy(full));
    now.Leave(full);
  }
  EXPECT_FALSE(now.Busy(full));
}

// The bounds only ever narrow, the lower one keeps the line that reached it, and a test is decided
// once its answer follows from them.
TEST(SharedBounds, NarrowAndDecide) {
  SharedBounds bounds;
  bounds.Reset(9);
  int line = 0;
  EXPECT_EQ(bounds.Lower(line), -9);
  EXPECT_EQ(line, -1) << "no line is known to reach anything yet";
  EXPECT_EQ(bounds.Upper(), 9);
  EXPECT_FALSE(bounds.Decides(-7));
  bounds.RaiseLower(-1, 59);
  bounds.RaiseLower(-3, 4);  // weaker: ignored, its line too
  bounds.LowerUpper(5);
  bounds.LowerUpper(7);
  EXPECT_EQ(bounds.Lower(line), -1);
  EXPECT_EQ(line, 59);
  EXPECT_EQ(bounds.Upper(), 5);
  for (const auto& [beta, decided] :
       {std::pair{-1, true}, {-3, true}, {1, false}, {5, false}, {7, true}})
    EXPECT_EQ(bounds.Decides(beta), decided) << "beta " << beta;
  bounds.Reset(3);
  EXPECT_EQ(bounds.Lower(line), -3);
  EXPECT_EQ(bounds.Upper(), 3);
}

}  // namespace
}  // namespace TsGame
