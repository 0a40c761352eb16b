/*
 * Exercises a box as an index plus the list of sides still to be drawn. Drawing a side removes it
 * from the list, undrawing appends one, and the box counts as drawn once the list is empty.
 * Equality and hashing ignore the order and orientation of the sides, so the tests build boxes
 * from the four shared segments and rearrange them. The hash is checked against a closed formula
 * worked out here independently of the class.
 */
#include "model/square.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {
namespace {

using testing::ElementsAre;

constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// The four sides of box 1 on a board of side 5, in the order a board builds them.
const Segment top(0, 1, H, 1, 0);
const Segment bottom(5, 6, H, 1, 1);
const Segment left(0, 5, V, 0, 1);
const Segment right(1, 6, V, 1, 1);

Square BoxOne() {
  return Square(1, {top, bottom, left, right});
}

class SquareSideCountTest : public testing::TestWithParam<int> {};

TEST_P(SquareSideCountTest, AcceptsOneToFourSides) {
  // The fifth entry repeats the first, so a count of five can be tried. Taking the first
  // GetParam() entries gives every length from 0 to 5.
  const std::vector<Segment> all = {top, bottom, left, right, top};
  const std::vector<Segment> given(all.begin(), all.begin() + GetParam());
  if (GetParam() >= 1 && GetParam() <= 4) {
    const Square box(3, given);
    EXPECT_EQ(box.Index(), 3);
    EXPECT_EQ(box.segmentsCount(), GetParam());
    EXPECT_EQ(box.Segments(), given);
    EXPECT_FALSE(box.IsDrawn());
    return;
  }
  // Counts 0 and 5 land here. The error is caught by hand rather than with a throw macro because
  // its texts are inspected too.
  try {
    Square box(3, given);
    ADD_FAILURE() << GetParam() << " sides were accepted";
  } catch (const ArgumentError& error) {
    EXPECT_STREQ(error.Message(), "Invalid number of segments.");
    EXPECT_STREQ(error.what(), "Invalid number of segments.");
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SquareSideCountTest, testing::Values(0, 1, 2, 3, 4, 5));

TEST(SquareTest, MissingSequenceIsANullError) {
  try {
    // The cast gives the null pointer a type, which selects the constructor taking a pointer to a
    // vector. The call further down shows the same constructor accepting a real vector.
    Square box(1, static_cast<const std::vector<Segment>*>(nullptr));
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.ParamName(), "segments");
  }
  const std::vector<Segment> sides = {top, left};
  EXPECT_EQ(Square(1, &sides).Segments(), sides);
}

// Removal keeps the remaining sides in their order, so taking out the last one leaves top, bottom,
// left. Drawing a segment that is not in the list is silently ignored, whether it was never a side
// or has already gone.
TEST(SquareTest, DrawSegmentRemovesTheFirstEqualSideInEitherOrientation) {
  Square box = BoxOne();
  box.DrawSegment(Segment(6, 1, H, 0, 0));  // right, given reversed
  EXPECT_EQ(box.segmentsCount(), 3);
  EXPECT_THAT(box.Segments(), ElementsAre(top, bottom, left));

  box.DrawSegment(Segment(1, 2, H, 2, 0));  // not a side
  box.DrawSegment(right);                   // already drawn
  EXPECT_EQ(box.segmentsCount(), 3);

  box.DrawSegment(top);
  box.DrawSegment(bottom);
  // One side is still left at this point; the box turns drawn with the removal of the last side,
  // not before.
  EXPECT_FALSE(box.IsDrawn());
  box.DrawSegment(left);
  EXPECT_TRUE(box.IsDrawn());
  EXPECT_EQ(box.segmentsCount(), 0);
  EXPECT_TRUE(box.Segments().empty());
}

// Undrawing checks neither for duplicates nor whether the segment belonged to the box: right was
// not among the given sides, yet it is appended twice. Callers must therefore undraw only what
// they drew, or the count no longer matches the box.
TEST(SquareTest, UndrawSegmentAppendsUnchecked) {
  Square box(1, {top, top});
  box.DrawSegment(top);  // only the first of two equal sides goes
  EXPECT_EQ(box.segmentsCount(), 1);
  box.UndrawSegment(right);
  box.UndrawSegment(right);
  EXPECT_EQ(box.segmentsCount(), 3);
  EXPECT_THAT(box.Segments(), ElementsAre(top, right, right));
}

TEST(SquareTest, CopiesAreEqualAndIndependent) {
  const Square original = BoxOne();
  // Elements of a braced list are const, so the loop takes each by value to get a box it may
  // change. The original must keep its four sides after the copy loses one.
  for (Square copy : {Square(original), original.Clone()}) {
    EXPECT_TRUE(copy.Equals(&original));
    EXPECT_EQ(copy.GetHashCode(), original.GetHashCode());
    copy.DrawSegment(top);
    EXPECT_EQ(original.segmentsCount(), 4);
    EXPECT_EQ(original.Segments().front(), top);
  }
}

struct EqualityCase {
  const char* name;
  Square other;
  bool equal;
};

class SquareEqualityTest : public testing::TestWithParam<EqualityCase> {};

TEST_P(SquareEqualityTest, ComparesIndexCountAndSides) {
  const Square box = BoxOne();
  const auto& c = GetParam();
  EXPECT_EQ(box.Equals(&c.other), c.equal);
  EXPECT_EQ(c.other.Equals(&box), c.equal);
  if (c.equal) {
    EXPECT_EQ(box.GetHashCode(), c.other.GetHashCode());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SquareEqualityTest,
    testing::Values(EqualityCase{"SameSides", BoxOne(), true},
                    EqualityCase{
                        "OtherOrderAndOrientation",
                        Square(1, {Segment(6, 1, H, 0, 0), left, Segment(1, 0, V, 9, 9), bottom}),
                        true},
                    EqualityCase{"OtherIndex", Square(2, {top, bottom, left, right}), false},
                    EqualityCase{"FewerSides", Square(1, {top, bottom, left}), false},
                    EqualityCase{"OneOtherSide",
                                 Square(1, {top, bottom, left, Segment(1, 2, H, 2, 0)}), false}),
    [](const auto& tc) { return tc.param.name; });

TEST(SquareTest, NoOtherBoxIsUnequalAndABoxEqualsItself) {
  const Square box = BoxOne();
  EXPECT_FALSE(box.Equals(nullptr));
  EXPECT_TRUE(box.Equals(&box));
  EXPECT_TRUE(box == BoxOne());
}

struct HashCase {
  const char* name;
  Square box;
  uint32_t sideSum;  // Σ StartPoint XOR EndPoint over the sides
};

class SquareHashTest : public testing::TestWithParam<HashCase> {};

// The sum does not depend on the order of the sides, which equal boxes with rearranged sides need.
// For box 1 the sides give 1 + 3 + 5 + 7 = 16, so the hash is 16337 + 31 + 16 = 16384.
TEST_P(SquareHashTest, IsTheClosedForm) {
  const auto& c = GetParam();
  // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined. With index
  // INT32_MAX and a side sum of 1 the total wraps to 2147499955, which reads as -2147467341 once
  // converted to int32_t.
  const uint32_t expected = 16337u + 31u * static_cast<uint32_t>(c.box.Index()) + c.sideSum;
  EXPECT_EQ(c.box.GetHashCode(), static_cast<int32_t>(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SquareHashTest,
    testing::Values(HashCase{"BoxOne", BoxOne(), 1u + 3u + 5u + 7u},
                    HashCase{"OneSide", Square(16, {Segment(18, 23, V, 3, 4)}), 18u ^ 23u},
                    HashCase{"WrapsOnLargeIndex", Square(INT32_MAX, {top}), 1u},
                    HashCase{
                        "WrapsOnLargeSides",
                        Square(1, {Segment(INT32_MAX, 0, H, 0, 0), Segment(INT32_MAX, 0, H, 0, 0)}),
                        2u * static_cast<uint32_t>(INT32_MAX)}),
    [](const auto& tc) { return tc.param.name; });

}  // namespace
}  // namespace Corvanta::Tessellon::Model
