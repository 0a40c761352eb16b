/*
 * Checks the board model of a dots and boxes game: what a new board holds, how a drawn segment
 * changes boxes, scores, truth table and move count, and what copying, rebuilding, equality and
 * hashing take into account. Dots are numbered row by row from 0, so with n dots a side, dot p has
 * p+1 to its right and p+n below it. Tests draw through short helpers and read the open boxes
 * back; the hash tests recompute the expected value from those boxes after each move. Each test
 * builds its own boards, so they share no state.
 */
#include "model/board.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto H = SegmentDirection::Horizontal;
constexpr auto V = SegmentDirection::Vertical;

// Direction, S and T are fillers: drawing goes by the two end dots, and so does comparing
// segments, which is why the tests can also write a vertical side such as (1, 6) this way.
Segment Join(int32_t a, int32_t b) {
  return Segment(a, b, H, 0, 0);
}

std::vector<int32_t> Indices(const std::vector<Square>& boxes) {
  std::vector<int32_t> indices;
  for (const Square& box : boxes) indices.push_back(box.Index());
  return indices;
}

// Length is the side in dots, so the table has Length² rows and columns: 625 cells for side 5. A
// free segment counts twice, at [a, b] and at [b, a].
int32_t TrueCells(const TruthTable& table) {
  const int32_t dots = table.Length() * table.Length();
  int32_t count = 0;
  for (int32_t a = 0; a < dots; ++a) {
    for (int32_t b = 0; b < dots; ++b) count += table.IsTrue(a, b) ? 1 : 0;
  }
  return count;
}

// Null once the box is completed, because completed boxes leave Squares(). The pointer goes into
// the board's own list, so it must not be kept across a change to the boxes.
const Square* Box(const Board& board, int32_t index) {
  for (const Square& box : board.Squares()) {
    if (box.Index() == index) return &box;
  }
  return nullptr;
}

// The wrap-around closed forms: a box hashes to 16337 + 31·Index + Σ(start XOR
// end) over its missing sides, a board to 506447 + 961·Σ + 31·p1 + p2 with Σ
// the sum of its open boxes' hashes.
uint32_t ClosedFormBoxHash(const Square& box) {
  // Unsigned, so that the sums wrap by definition; the same overflow in int32_t would be undefined
  // behaviour.
  uint32_t sides = 0;
  for (const Segment& side : box.Segments()) {
    sides += static_cast<uint32_t>(side.StartPoint() ^ side.EndPoint());
  }
  return 16337u + 31u * static_cast<uint32_t>(box.Index()) + sides;
}

uint32_t ClosedFormBoardHash(const Board& board) {
  uint32_t boxes = 0;
  for (const Square& box : board.Squares()) boxes += ClosedFormBoxHash(box);
  return 506447u + 961u * boxes + 31u * static_cast<uint32_t>(board.Player1Score()) +
         static_cast<uint32_t>(board.Player2Score());
}

// With n dots a side there are (n-1)² boxes and 2n(n-1) segments: 16 and 40 for n = 5. Side 1 is
// the smallest board and has neither.
struct SideCase {
  int32_t size;
  int32_t boxes;
  int32_t segments;
};

class BoardSideTest : public testing::TestWithParam<SideCase> {};

TEST_P(BoardSideTest, NewBoardHasEveryBoxAndSegmentFree) {
  const auto [size, boxes, segments] = GetParam();
  const Board board(size);
  EXPECT_EQ(board.Size(), size);
  EXPECT_EQ(board.TruthTable().Length(), size);
  EXPECT_EQ(board.Squares().size(), static_cast<std::size_t>(boxes));
  EXPECT_EQ(board.InitialSquares().size(), static_cast<std::size_t>(boxes));
  EXPECT_EQ(TrueCells(board.TruthTable()), 2 * segments);
  EXPECT_EQ(board.Player1Score(), 0);
  EXPECT_EQ(board.Player2Score(), 0);
  EXPECT_EQ(board.Movement(), 0);
  EXPECT_THAT(board.LastMovement(), IsEmpty());

  // Boxes in index order with the sides at their corners p, p+1, p+n, p+n+1.
  for (int32_t i = 1; i <= boxes; ++i) {
    // Top left dot of box i. With size 5 and i = 6: 5 / 4 * 5 + 5 % 4 = 6, so the box has corners
    // 6, 7, 11 and 12. For size 1 the loop doesn't run, which keeps size - 1 from dividing by
    // zero.
    const int32_t p = (i - 1) / (size - 1) * size + (i - 1) % (size - 1);
    for (const auto* list : {&board.Squares(), &board.InitialSquares()}) {
      const Square& box = (*list)[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(box.Index(), i);
      EXPECT_THAT(box.Segments(), ElementsAre(Join(p, p + 1), Join(p + size, p + size + 1),
                                              Join(p, p + size), Join(p + 1, p + size + 1)));
    }
  }

  // Every cell [a, b] with a < b adjacent holds their segment, named once by
  // (S, T, Direction) as the engine names it; every other cell is the default.
  const Matrix<Segment>& matrix = board.Segments();
  ASSERT_EQ(matrix.Rows(), size * size);
  ASSERT_EQ(matrix.Columns(), size * size);
  std::set<std::tuple<int32_t, int32_t, SegmentDirection>> names;
  for (int32_t a = 0; a < size * size; ++a) {
    for (int32_t b = 0; b < size * size; ++b) {
      const Segment& cell = matrix.At(a, b);
      // The second condition rejects pairs that wrap to the next row: with size 5, dots 4 and 5
      // follow each other but are not neighbours.
      const bool horizontal = b == a + 1 && b % size != 0;
      const bool vertical = b == a + size;
      if (!horizontal && !vertical) {
        // This covers the mirrored cells [b, a] as well: the truth table marks both directions,
        // but the matrix holds the segment at the lower dot's row alone.
        EXPECT_TRUE(cell.StartPoint() == 0 && cell.EndPoint() == 0 && cell.S() == 0 &&
                    cell.T() == 0 && cell.Direction() == H)
            << a << "," << b << ": " << cell;
        continue;
      }
      EXPECT_TRUE(board.TruthTable().IsTrue(a, b));
      EXPECT_EQ(cell.StartPoint(), a);
      EXPECT_EQ(cell.EndPoint(), b);
      EXPECT_EQ(cell.Direction(), horizontal ? H : V);
      // S and T are the column and the row of the end dot: (18, 23) on side 5 gives 23 % 5 = 3 and
      // 23 / 5 = 4.
      EXPECT_EQ(cell.S(), b % size);
      EXPECT_EQ(cell.T(), b / size);
      names.insert({cell.S(), cell.T(), cell.Direction()});
    }
  }
  // Two segments with the same name would merge in the set and leave it short.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(segments));
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardSideTest,
                         testing::Values(SideCase{1, 0, 0}, SideCase{2, 1, 4}, SideCase{3, 4, 12},
                                         SideCase{4, 9, 24}, SideCase{5, 16, 40},
                                         SideCase{6, 25, 60}),
                         [](const auto& tc) { return "Side" + std::to_string(tc.param.size); });

TEST(BoardTest, CornerBoxesCarryEngineNamesInBuildOrder) {
  const Board board(5);
  const auto fields = [](const Square& box) {
    std::vector<std::tuple<int32_t, int32_t, SegmentDirection, int32_t, int32_t>> out;
    for (const Segment& s : box.Segments()) {
      out.emplace_back(s.StartPoint(), s.EndPoint(), s.Direction(), s.S(), s.T());
    }
    return out;
  };
  using F = std::tuple<int32_t, int32_t, SegmentDirection, int32_t, int32_t>;
  // Sides come in the order top, bottom, left, right, which the hash doesn't depend on but this
  // check does.
  EXPECT_THAT(fields(board.Squares().front()),
              ElementsAre(F{0, 1, H, 1, 0}, F{5, 6, H, 1, 1}, F{0, 5, V, 0, 1}, F{1, 6, V, 1, 1}));
  EXPECT_THAT(fields(board.Squares().back()), ElementsAre(F{18, 19, H, 4, 3}, F{23, 24, H, 4, 4},
                                                          F{18, 23, V, 3, 4}, F{19, 24, V, 4, 4}));
}

TEST(BoardTest, SideBelowOneIsRefused) {
  for (int32_t size : {0, -1, -3}) {
    // Caught by hand because the parameter name inside the error is checked too, which
    // EXPECT_THROW alone can't do.
    try {
      Board board(size);
      ADD_FAILURE() << "side " << size << " was accepted";
    } catch (const ArgumentOutOfRangeError& error) {
      EXPECT_EQ(error.ParamName(), "size");
    }
  }
}

TEST(BoardTest, SharedSideLeavesBothBoxesThreeSides) {
  Board board(5);
  EXPECT_THAT(board.DrawSegment(Join(1, 6), 1), IsEmpty());
  EXPECT_EQ(Box(board, 1)->segmentsCount(), 3);
  EXPECT_EQ(Box(board, 2)->segmentsCount(), 3);
  EXPECT_EQ(Box(board, 3)->segmentsCount(), 4);
  EXPECT_FALSE(board.TruthTable().IsTrue(1, 6));
  EXPECT_FALSE(board.TruthTable().IsTrue(6, 1));
  // Drawing clears the truth table but leaves the matrix as built, so the segment can still be
  // looked up with its direction and name.
  const Segment& stored = board.Segments().At(1, 6);
  EXPECT_EQ(stored.Direction(), V);
  EXPECT_EQ(stored.S(), 1);
  EXPECT_EQ(stored.T(), 1);
  // InitialSquares keeps the boxes as they were on the new board, whatever is drawn later.
  EXPECT_EQ(board.InitialSquares()[0].segmentsCount(), 4);
  EXPECT_EQ(board.InitialSquares()[1].segmentsCount(), 4);
}

TEST(BoardTest, FourthSideCompletesTheBox) {
  Board board(5);
  EXPECT_THAT(board.DrawSegment(Join(0, 1), 1), IsEmpty());
  EXPECT_THAT(board.DrawSegment(Join(5, 6), 1), IsEmpty());
  EXPECT_THAT(board.DrawSegment(Join(0, 5), 1), IsEmpty());
  const auto completed = board.DrawSegment(Join(1, 6), 1);
  ASSERT_THAT(Indices(completed), ElementsAre(1));
  EXPECT_TRUE(completed[0].IsDrawn());
  EXPECT_EQ(board.Player1Score(), 1);
  EXPECT_EQ(board.Player2Score(), 0);
  EXPECT_EQ(board.Squares().size(), 15u);
  EXPECT_EQ(Box(board, 1), nullptr);
  EXPECT_EQ(board.Movement(), 4);
  EXPECT_EQ(board.InitialSquares()[0].segmentsCount(), 4);
  // DrawSegment doesn't fill LastMovement; that is set separately through SetLastMovement.
  EXPECT_THAT(board.LastMovement(), IsEmpty());
}

class BoardPlayerTest : public testing::TestWithParam<int32_t> {};

TEST_P(BoardPlayerTest, OneSegmentCompletingTwoBoxesScoresBoth) {
  Board board(5);
  // Boxes 1 and 2 lack only their shared side (1, 6).
  for (const auto& [a, b] : {std::pair{0, 1}, {5, 6}, {0, 5}, {1, 2}, {6, 7}, {2, 7}}) {
    ASSERT_THAT(board.DrawSegment(Join(a, b), GetParam()), IsEmpty());
  }
  // The shared side is passed from 6 to 1, against the stored direction, and still completes both
  // boxes. They come back in index order.
  EXPECT_THAT(Indices(board.DrawSegment(Join(6, 1), GetParam())), ElementsAre(1, 2));
  const bool first = GetParam() == 1;
  EXPECT_EQ(board.Player1Score(), first ? 2 : 0);
  EXPECT_EQ(board.Player2Score(), first ? 0 : 2);
  EXPECT_EQ(board.Squares().size(), 14u);
}

// Player 1 scores for player 1; every other number scores for player 2.
INSTANTIATE_TEST_SUITE_P(Players, BoardPlayerTest, testing::Values(1, 2, 0, -1, 3));

TEST(BoardTest, RedrawnOrUnknownSegmentCompletesNothingButCounts) {
  Board board(5);
  board.DrawSegment(Join(0, 1), 1);
  const Board before = board;
  const auto tableBefore = board.TruthTable().ToBytes();

  EXPECT_THAT(board.DrawSegment(Join(1, 0), 2), IsEmpty());  // already drawn
  EXPECT_THAT(board.DrawSegment(Join(0, 6), 2), IsEmpty());  // not a side of any box
  EXPECT_TRUE(board.Equals(&before));
  EXPECT_EQ(board.TruthTable().ToBytes(), tableBefore);
  // One real draw and two without effect make 3, although the position still equals the copy taken
  // after the first.
  EXPECT_EQ(board.Movement(), 3);

  // A segment outside the dots changes no box and leaves the count alone.
  EXPECT_THROW(board.DrawSegment(Join(0, 25), 1), std::out_of_range);
  // Side 5 has dots 0 to 24, so the refusal of 25 must come before the move is counted.
  EXPECT_EQ(board.Movement(), 3);
}

TEST(BoardTest, OnlyTheEndDotsOfADrawnSegmentMatter) {
  Board forward(5);
  Board reversed(5);
  forward.DrawSegment(Segment(1, 6, V, 1, 1), 1);
  // Every field but the dots differs from the stored segment, and the dots are swapped; the
  // position must come out the same.
  reversed.DrawSegment(Segment(6, 1, SegmentDirection::Invalid, 9, 9), 1);
  EXPECT_TRUE(forward.Equals(&reversed));
  EXPECT_TRUE(forward.TruthTable().Equals(&reversed.TruthTable()));
}

// What the board scene does through the accessors: the same position as
// DrawSegment, except that Movement does not advance.
TEST(BoardTest, AccessorsGiveTheBoardsOwnObjects) {
  Board drawn(4);
  Board scene(4);
  for (const auto& [a, b] : {std::pair{0, 1}, {4, 5}, {0, 4}, {5, 1}}) {
    drawn.DrawSegment(Join(a, b), 2);

    scene.TruthTable().MakeFalse(a, b);
    // The matrix holds a segment at [lower, higher]. For the pair (5, 1) this reads [1, 5];
    // reading [5, 1] would give the default segment 0–0, and the box would keep that side.
    const Segment segment = scene.Segments().At(std::min(a, b), std::max(a, b));
    // A reference, since working on a copy of the list would leave the board's boxes as they were.
    auto& open = scene.Squares();
    // The loop header doesn't advance: erase already returns the next box, and a further step
    // would skip it or run past the end.
    for (auto box = open.begin(); box != open.end();) {
      box->DrawSegment(segment);
      if (box->segmentsCount() == 0) {
        scene.SetPlayer2Score(scene.Player2Score() + 1);
        box = open.erase(box);
      } else {
        ++box;
      }
    }
  }
  EXPECT_TRUE(scene.Equals(&drawn));
  EXPECT_TRUE(scene.TruthTable().Equals(&drawn.TruthTable()));
  EXPECT_EQ(scene.Player2Score(), 1);
  EXPECT_EQ(scene.Movement(), 0);
}

TEST(BoardTest, BuiltFromATableHasExactlyItsFreeSegments) {
  const Board none(TruthTable(5), 3, 4);
  EXPECT_THAT(none.Squares(), IsEmpty());
  // Movement is derived from the table as drawn segments: 40 on side 5, with none free. The full
  // table below gives 0.
  EXPECT_EQ(none.Movement(), 40);
  EXPECT_EQ(none.Player1Score(), 3);
  EXPECT_EQ(none.Player2Score(), 4);
  EXPECT_EQ(TrueCells(none.TruthTable()), 0);
  EXPECT_EQ(none.InitialSquares().size(), 16u);

  const Board all(Board(5).TruthTable(), 0, 0);
  EXPECT_EQ(all.Squares().size(), 16u);
  EXPECT_EQ(all.Movement(), 0);

  Board played(6);
  // The first four segments complete box 1 for player 2, and the other two each lie elsewhere. The
  // rebuilt board therefore has to drop a box, take the score from its arguments and count 60 - 54
  // = 6 moves.
  for (const auto& [a, b] : {std::pair{0, 1}, {6, 7}, {0, 6}, {1, 7}, {14, 20}, {29, 35}}) {
    played.DrawSegment(Join(a, b), 2);
  }
  const Board rebuilt(played.TruthTable(), played.Player1Score(), played.Player2Score());
  EXPECT_TRUE(rebuilt.Equals(&played));
  EXPECT_TRUE(rebuilt.TruthTable().Equals(&played.TruthTable()));
  EXPECT_EQ(rebuilt.GetHashCode(), played.GetHashCode());
  EXPECT_EQ(rebuilt.Movement(), 6);
  EXPECT_EQ(rebuilt.Segments(), played.Segments());

  EXPECT_THROW(Board(TruthTable(0), 0, 0), ArgumentOutOfRangeError);
}

TEST(BoardTest, CopiesAreEqualAndIndependent) {
  Board original(5);
  original.DrawSegment(Join(0, 1), 1);
  original.DrawSegment(Join(12, 17), 2);
  original.SetLastMovement({Join(12, 17)});
  const auto tableBefore = original.TruthTable().ToBytes();

  // Taken by value, so each copy can be changed while the original is compared with it.
  for (Board copy : {Board(original), original.Clone()}) {
    EXPECT_TRUE(copy.Equals(&original));
    EXPECT_EQ(copy.GetHashCode(), original.GetHashCode());
    EXPECT_THAT(copy.LastMovement(), ElementsAre(Join(12, 17)));
    EXPECT_EQ(copy.Movement(), 2);
    EXPECT_EQ(copy.Segments(), original.Segments());

    // With (0, 1) drawn before copying, these three complete box 1 in the copy. A list, table or
    // score shared with the original would show in the checks that follow.
    copy.DrawSegment(Join(5, 6), 1);
    copy.DrawSegment(Join(0, 5), 1);
    copy.DrawSegment(Join(1, 6), 1);
    copy.SetLastMovement({});
    EXPECT_FALSE(copy.Equals(&original));
    EXPECT_EQ(original.Squares().size(), 16u);
    EXPECT_EQ(Box(original, 1)->segmentsCount(), 3);
    EXPECT_EQ(original.Player1Score(), 0);
    EXPECT_EQ(original.Movement(), 2);
    EXPECT_EQ(original.TruthTable().ToBytes(), tableBefore);
    EXPECT_THAT(original.LastMovement(), ElementsAre(Join(12, 17)));
  }
}

TEST(BoardTest, EqualityFollowsScoresAndOpenBoxes) {
  Board a(5);
  Board b(5);
  EXPECT_FALSE(a.Equals(nullptr));
  EXPECT_TRUE(a.Equals(&a));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

  a.DrawSegment(Join(0, 1), 1);
  EXPECT_FALSE(a == b);
  // Drawn in reverse and by the other player, so the two boards reach the same position by
  // different moves.
  b.DrawSegment(Join(1, 0), 2);
  EXPECT_TRUE(a == b);  // movement counts and who drew take no part
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());

  // The boxes are still the same on both sides here, so the score alone makes the boards unequal.
  b.SetPlayer2Score(1);
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(b == a);

  // Fewer open boxes, all of them among the other's: still unequal.
  Board fewer(5);
  fewer.Squares().erase(fewer.Squares().begin());
  // Compared both ways round, because a test that each box of one board is in the other would pass
  // in one direction.
  EXPECT_FALSE(Board(5) == fewer);
  EXPECT_FALSE(fewer == Board(5));

  // Truth table and side take no part: only scores and open boxes.
  Board c(5);
  c.TruthTable().MakeFalse(0, 1);
  EXPECT_TRUE(c == Board(5));
  // Side 1 has no boxes, and a side 2 table without free segments leaves none open. With scores of
  // 0 on both, the boards are equal despite their sides.
  EXPECT_TRUE(Board(1) == Board(TruthTable(2), 0, 0));
}

class BoardHashTest : public testing::TestWithParam<int32_t> {};

TEST_P(BoardHashTest, MatchesTheClosedFormsThroughAGame) {
  Board board(GetParam());
  const int32_t dots = GetParam() * GetParam();
  int32_t player = 1;
  // An ASSERT in a lambda leaves the lambda, not the test, so after a mismatch the game still
  // plays on to the end.
  const auto check = [&board] {
    for (const Square& box : board.Squares()) {
      ASSERT_EQ(static_cast<uint32_t>(box.GetHashCode()), ClosedFormBoxHash(box)) << box.Index();
    }
    ASSERT_EQ(static_cast<uint32_t>(board.GetHashCode()), ClosedFormBoardHash(board));
  };
  check();
  // Every vertical segment first, then every horizontal one, alternating players.
  for (int32_t step : {GetParam(), 1}) {
    for (int32_t a = 0; a + step < dots; ++a) {
      // Skips the last dot of a row, which has no neighbour to its right: dot 4 on side 5.
      if (step == 1 && (a + 1) % GetParam() == 0) continue;
      // Completing a box keeps the turn; otherwise 3 - player swaps 1 and 2.
      if (board.DrawSegment(Join(a, a + step), player).empty()) player = 3 - player;
      check();
    }
  }
  EXPECT_THAT(board.Squares(), IsEmpty());
  // Each box went to one of the players, 16 in total on side 5.
  EXPECT_EQ(board.Player1Score() + board.Player2Score(), (GetParam() - 1) * (GetParam() - 1));

  // Scores at the ends of the range wrap.
  board.SetPlayer1Score(INT32_MAX);
  board.SetPlayer2Score(INT32_MIN);
  // No box is open any more, so this compares the constant and the two extreme scores, where 31
  // times INT32_MAX goes past 32 bits.
  check();
}

INSTANTIATE_TEST_SUITE_P(Sides, BoardHashTest, testing::Values(2, 4, 5, 6));

TEST(BoardTest, HashOfTheSmallestBoardIsKnown) {
  // One box, sides (0,1) (2,3) (0,2) (1,3): 16337 + 31 + 6 = 16374.
  const Board board(2);
  EXPECT_EQ(board.Squares()[0].GetHashCode(), 16374);
  // Both scores are 0 and add nothing. The result, 16241861, fits in an int, so plain signed
  // arithmetic will do here.
  EXPECT_EQ(board.GetHashCode(), 506447 + 961 * 16374);
  // Without boxes and scores the constant is all that is left.
  EXPECT_EQ(Board(1).GetHashCode(), 506447);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Model
