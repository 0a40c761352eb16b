/*
 * Checks a segment as a plain value. The constructor takes its arguments unvalidated, and equality
 * and hashing depend on the two end dots alone, in either order. Each pair of the parameterized
 * suite goes through Equals both ways and through ==, so the three must agree.
 */
#include "model/segment.h"

#include <gtest/gtest.h>

namespace Corvanta::Tessellon::Model {
namespace {

constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

TEST(SegmentTest, StoresFieldsAsGivenAndDefaultsToZero) {
  const Segment given(9, 4, SegmentDirection::Invalid, -1, 7);  // unchecked on purpose
  EXPECT_EQ(given.StartPoint(), 9);
  EXPECT_EQ(given.EndPoint(), 4);
  EXPECT_EQ(given.Direction(), SegmentDirection::Invalid);
  EXPECT_EQ(given.S(), -1);
  EXPECT_EQ(given.T(), 7);

  const Segment none;
  EXPECT_EQ(none.StartPoint(), 0);
  EXPECT_EQ(none.EndPoint(), 0);
  EXPECT_EQ(none.Direction(), H);
  EXPECT_EQ(none.S(), 0);
  EXPECT_EQ(none.T(), 0);
}

struct EqualityCase {
  const char* name;
  Segment a;
  Segment b;
  bool equal;
};

class SegmentEqualityTest : public testing::TestWithParam<EqualityCase> {};

TEST_P(SegmentEqualityTest, JoinsTheSameTwoDots) {
  const auto& c = GetParam();
  EXPECT_EQ(c.a.Equals(c.b), c.equal);
  EXPECT_EQ(c.b.Equals(c.a), c.equal);
  EXPECT_EQ(c.a == c.b, c.equal);
  // Unequal segments may share a hash, as (0, 1) and (6, 7) both give 1, so hashes are compared
  // for equal pairs alone.
  if (c.equal) {
    EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentEqualityTest,
    testing::Values(EqualityCase{"SameOrder", {1, 6, V, 1, 1}, {1, 6, V, 1, 1}, true},
                    EqualityCase{"ReversedWithOtherFields", {3, 8, V, 3, 1}, {8, 3, H, 0, 0}, true},
                    EqualityCase{"SameFieldsOtherEnd", {1, 6, V, 1, 1}, {1, 2, V, 1, 1}, false},
                    EqualityCase{"SharesNoDot", {0, 1, H, 1, 0}, {5, 6, H, 1, 1}, false},
                    EqualityCase{
                        "StartEqualsOtherEndOnly", {1, 6, V, 1, 1}, {6, 7, H, 2, 1}, false},
                    EqualityCase{"DefaultSegments", {}, {0, 0, V, 5, 5}, true}),
    [](const auto& tc) { return tc.param.name; });

// XOR ignores the order of its operands, so a reversed segment hashes alike: 3 ^ 8 is 0011 ^ 1000
// in binary, or 11. Equal ends cancel to 0, and a negative end can give a negative hash.
TEST(SegmentTest, HashIsXorOfTheEndDots) {
  EXPECT_EQ(Segment(3, 8, V, 3, 1).GetHashCode(), 11);
  EXPECT_EQ(Segment(8, 3, H, 0, 0).GetHashCode(), 11);
  EXPECT_EQ(Segment(5, 5, H, 0, 0).GetHashCode(), 0);
  EXPECT_EQ(Segment(-1, 0, H, 0, 0).GetHashCode(), -1);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Model
