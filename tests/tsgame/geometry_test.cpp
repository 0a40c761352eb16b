#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "geometry.h"

namespace TsGame {
namespace {

// The dots are written out by hand, so the expected boxes do not depend on the geometry's own
// numbering. For {2, 2, Horizontal} the larger dot is 2 * 5 + 2 = 12, and the line joins it to 11.
struct LineCase {
  LineName name;
  int firstDot, secondDot;  // the dots it joins, numbered row by row on 5 x 5 dots
};

class LineNamingTest : public ::testing::TestWithParam<LineCase> {};

// A line is named by the column and row of its larger-index dot.
TEST_P(LineNamingTest, NameMatchesTheDotsItJoins) {
  const Geometry geometry(5, 5);
  const LineName n = GetParam().name;
  const int line = geometry.LineIndex(n.s, n.t, n.direction);
  // Stops here on -1, because the index is used as a shift count below and a negative shift is
  // undefined.
  ASSERT_GE(line, 0);
  EXPECT_EQ(geometry.Name(line), n);
  // The boxes the engine puts beside the line are those with both its dots as corners (box b
  // has the corners p, p + 1, p + 5, p + 6 with p = (b / 4) * 5 + b % 4).
  uint64_t besideDots = 0;
  // For the line joining 11 and 12, p = 6 (box 5) has them as its lower corners and p = 11 (box 9)
  // as its upper ones, so bits 5 and 9 are set.
  for (int b = 0; b < 16; ++b) {
    const int p = (b / 4) * 5 + b % 4;
    auto corner = [p](int dot) { return dot == p || dot == p + 1 || dot == p + 5 || dot == p + 6; };
    if (corner(GetParam().firstDot) && corner(GetParam().secondDot)) besideDots |= uint64_t{1} << b;
  }
  EXPECT_EQ(geometry.LineBoxSet(line), besideDots);
  // Each side of a box is shared with at most one other box.
  int boxes = 0;
  for (int b = 0; b < geometry.BoxCount(); ++b) boxes += geometry.BoxLines(b) >> line & 1;
  // A horizontal line lies on the edge in the first or last row, a vertical one in the first or
  // last column; with no box beyond it, it borders one box instead of two.
  const bool border = n.direction == Horizontal ? (n.t == 0 || n.t == 4) : (n.s == 0 || n.s == 4);
  EXPECT_EQ(boxes, border ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(FiveDots, LineNamingTest,
                         ::testing::Values(LineCase{{1, 0, Horizontal}, 0, 1},
                                           LineCase{{4, 4, Horizontal}, 23, 24},
                                           LineCase{{3, 1, Vertical}, 3, 8},
                                           LineCase{{0, 4, Vertical}, 15, 20},
                                           LineCase{{2, 2, Horizontal}, 11, 12}));

struct BadName {
  int s, t, direction;
};

class BadLineNameTest : public ::testing::TestWithParam<BadName> {};

TEST_P(BadLineNameTest, IsNoLine) {
  const Geometry geometry(5, 5);
  EXPECT_EQ(geometry.LineIndex(GetParam().s, GetParam().t, GetParam().direction), -1);
}

// A horizontal line needs a dot to its left and a vertical one a dot above, so s = 0 and t = 0
// respectively name no line. The others leave the board or give a direction other than the two.
INSTANTIATE_TEST_SUITE_P(FiveDots, BadLineNameTest,
                         ::testing::Values(BadName{0, 0, Horizontal}, BadName{5, 0, Horizontal},
                                           BadName{1, 5, Horizontal}, BadName{1, -1, Horizontal},
                                           BadName{0, 0, Vertical}, BadName{5, 1, Vertical},
                                           BadName{-1, 1, Vertical}, BadName{1, 1, 2},
                                           BadName{1, 1, -1}));

// A board has height * (width - 1) + width * (height - 1) lines: 3 x 5 gives 10 + 12 = 22. Squares
// have 8 symmetries, other rectangles 4, as a quarter turn would swap their sides.
struct Shape {
  int width, height;
  int lines, boxes, symmetries;
};

class ShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ShapeTest, CountsAndSymmetries) {
  const Shape shape = GetParam();
  const Geometry geometry(shape.width, shape.height);
  EXPECT_EQ(geometry.LineCount(), shape.lines);
  EXPECT_EQ(geometry.BoxCount(), shape.boxes);
  ASSERT_EQ(geometry.SymmetryCount(), shape.symmetries);
  std::mt19937_64 random(3);
  // The lines of a set of boxes, all at once.
  std::mt19937_64 boxRandom(5);
  for (int i = 0; i < 50; ++i) {
    const uint64_t boxes = boxRandom() & geometry.AllBoxes();
    Position lines = 0;
    for (int b = 0; b < geometry.BoxCount(); ++b)
      if (boxes >> b & 1) lines |= geometry.BoxLines(b);
    EXPECT_EQ(geometry.LinesOfBoxes(boxes), lines) << "boxes " << boxes;
  }
  for (int g = 0; g < geometry.SymmetryCount(); ++g) {
    Position image = 0;
    for (int l = 0; l < geometry.LineCount(); ++l) image |= Position{1} << geometry.MapLine(g, l);
    EXPECT_EQ(image, geometry.AllLines()) << "symmetry " << g << " is a permutation";
    for (int i = 0; i < 50; ++i) {
      const Position p = random() & geometry.AllLines();
      const Position q = geometry.Transform(g, p);
      // Boxes map to boxes, and the canonical form is the same from every image.
      int full = 0, fullImage = 0;
      for (int b = 0; b < geometry.BoxCount(); ++b) {
        full += (p & geometry.BoxLines(b)) == geometry.BoxLines(b);
        fullImage += (q & geometry.BoxLines(b)) == geometry.BoxLines(b);
      }
      EXPECT_EQ(full, fullImage);
      EXPECT_EQ(geometry.Canonical(q), geometry.Canonical(p));
      for (int l = 0; l < geometry.LineCount(); ++l)
        EXPECT_EQ(geometry.UnmapLine(g, geometry.MapLine(g, l)), l);
      // One line further, from the images of the position: the same form and symmetry.
      const Geometry::Images images = geometry.ImagesOf(p);
      for (int l = 0; l < geometry.LineCount(); ++l) {
        if (p >> l & 1) continue;
        int symmetry = -1, symmetryAfter = -2;
        const Position after = p | Position{1} << l;
        EXPECT_EQ(geometry.CanonicalAfter(images, l, &symmetryAfter),
                  geometry.Canonical(after, &symmetry))
            << "position " << p << " line " << l;
        EXPECT_EQ(symmetryAfter, symmetry);
        EXPECT_EQ(geometry.CanonicalAfter(images, l), geometry.Canonical(after));
        const Geometry::Images imagesAfter = geometry.ImagesAfter(images, l);
        EXPECT_EQ(geometry.SymmetryOf(imagesAfter, geometry.Canonical(after)), symmetry);
        const Geometry::Images expected = geometry.ImagesOf(after);
        EXPECT_EQ(imagesAfter.normal, expected.normal) << "position " << p << " line " << l;
        EXPECT_EQ(imagesAfter.image, expected.image) << "position " << p << " line " << l;
      }
      // Several lines further.
      const Position more = random() & geometry.AllLines() & ~p;
      // Centre-first ranks, line by line and of a set.
      if (more != 0) {
        EXPECT_EQ(geometry.FirstRank(more), std::countr_zero(geometry.ToRanks(more)));
        const int first = std::countr_zero(more);
        EXPECT_EQ(geometry.LineAtRank(geometry.RankOf(first)), first);
      }
      int symmetry = -1, symmetryAfter = -2;
      Geometry::Images imagesAfter;
      EXPECT_EQ(geometry.CanonicalAfterLines(images, more, &symmetryAfter, &imagesAfter),
                geometry.Canonical(p | more, &symmetry))
          << "position " << p << " then " << more;
      EXPECT_EQ(symmetryAfter, symmetry);
      const Geometry::Images expected = geometry.ImagesOf(p | more);
      EXPECT_EQ(imagesAfter.normal, expected.normal) << "position " << p << " then " << more;
      EXPECT_EQ(imagesAfter.image, expected.image) << "position " << p << " then " << more;
      // Without the symmetry asked for, the same form; the symmetry found later from the images.
      const Position canonical = geometry.Canonical(p | more);
      EXPECT_EQ(geometry.CanonicalAfterLines(images, more), canonical);
      EXPECT_EQ(geometry.CanonicalOf(expected), canonical);
      EXPECT_EQ(geometry.SymmetryOf(imagesAfter, canonical), symmetry);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, ShapeTest,
                         ::testing::Values(Shape{2, 2, 4, 1, 8}, Shape{4, 4, 24, 9, 8},
                                           Shape{6, 6, 60, 25, 8}, Shape{3, 5, 22, 8, 4},
                                           Shape{7, 5, 58, 24, 4}));

// 7 x 7 dots would need 84 lines, too many for a 64-bit set. An upper limit alone is not enough: 1
// x 5 has only 4 lines but no box, and the line formula gives -32 for -4 x 4.
TEST(Geometry, SupportsBoardsUpToSixtyLines) {
  EXPECT_TRUE(Geometry::Supports(6, 6));
  EXPECT_TRUE(Geometry::Supports(2, 2));
  EXPECT_FALSE(Geometry::Supports(7, 7));
  EXPECT_FALSE(Geometry::Supports(1, 5));
  EXPECT_FALSE(Geometry::Supports(0, 0));
  EXPECT_FALSE(Geometry::Supports(-4, 4));
}

}  // namespace
}  // namespace TsGame
