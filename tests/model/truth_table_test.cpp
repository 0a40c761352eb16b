/*
 * Tests a square matrix of booleans that records which pairs of dots are joined. A table of length
 * n covers n * n dots, so it has n^4 cells: length 5 means 25 dots and 625 cells. Changes go
 * through MakeTrue and MakeFalse, which write a pair in both directions, or through FromBytes,
 * which loads raw cells and can leave the two directions different. ToBytes packs the cells into
 * bits, and the tests use it as a full snapshot of the state.
 */
#include "model/truth_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {
namespace {

using testing::Each;

// Runs `call` and returns the parameter name of the ArgumentOutOfRangeError it
// raises, or a note when it raises something else or nothing.
template <typename Call>
std::string OutOfRangeParam(Call call) {
  try {
    call();
  } catch (const ArgumentOutOfRangeError& error) {
    return error.ParamName();
  } catch (...) {
    return "<other error>";
  }
  return "<no error>";
}

// A deterministic, asymmetric pattern of cells, loaded through the packed form.
TruthTable Scrambled(int32_t length) {
  TruthTable table(length);
  // The size is taken from the table itself, so the buffer has exactly the length FromBytes needs
  // for this side.
  std::vector<uint8_t> bytes(table.ToBytes().size());
  uint32_t state = 12345u + static_cast<uint32_t>(length);
  for (auto& byte : bytes) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the byte is taken from bits
    // 16 to 23 of the state.
    byte = static_cast<uint8_t>(state >> 16);
  }
  table.FromBytes(bytes);
  return table;
}

TEST(TruthTableTest, NewTableIsAllFalse) {
  const TruthTable table(5);
  EXPECT_EQ(table.Length(), 5);
  EXPECT_FALSE(table.IsTrue(0, 1));
  for (int32_t dot = 0; dot < 25; ++dot) EXPECT_FALSE(table.HasTrue(dot)) << dot;
  const auto bytes = table.ToBytes();
  EXPECT_EQ(bytes.size(), 79u);
  EXPECT_THAT(bytes, Each(0));
}

// The pair is set as (3, 8) and cleared as (8, 3): argument order does not matter, because both
// calls touch the same two cells.
TEST(TruthTableTest, MakeTrueAndMakeFalseChangeBothCells) {
  TruthTable table(5);
  table.MakeTrue(3, 8);
  EXPECT_TRUE(table.IsTrue(3, 8));
  EXPECT_TRUE(table.IsTrue(8, 3));
  EXPECT_TRUE(table.HasTrue(3));
  EXPECT_TRUE(table.HasTrue(8));
  EXPECT_FALSE(table.HasTrue(4));

  table.MakeFalse(8, 3);
  EXPECT_FALSE(table.IsTrue(3, 8));
  EXPECT_FALSE(table.IsTrue(8, 3));
  EXPECT_FALSE(table.HasTrue(3));
  EXPECT_FALSE(table.HasTrue(8));
}

// IsTrue needs both cells of a pair, while HasTrue scans only the row of its dot. With just [0, 1]
// set, the pair reads false either way round, yet dot 0 has a true cell and dot 1 has none.
TEST(TruthTableTest, PairWithOneCellSetReadsFalse) {
  TruthTable table(5);
  std::vector<uint8_t> bytes(79, 0);
  bytes[0] = 2;  // cell [0, 1] only
  table.FromBytes(bytes);
  EXPECT_FALSE(table.IsTrue(0, 1));
  EXPECT_FALSE(table.IsTrue(1, 0));
  EXPECT_TRUE(table.HasTrue(0));
  EXPECT_FALSE(table.HasTrue(1));
}

struct BoundsCase {
  const char* name;
  int32_t row;
  int32_t column;
  const char* param;
};

class TruthTableIsTrueBoundsTest : public testing::TestWithParam<BoundsCase> {};

// The named checks look at the upper end only, row before column. That is why (25, 25) names the
// row, while (-1, 25) gets past the row check and names the column.
TEST_P(TruthTableIsTrueBoundsTest, NamesTheRefusedIndex) {
  const TruthTable table(5);
  const auto& c = GetParam();
  EXPECT_EQ(OutOfRangeParam([&] { (void)table.IsTrue(c.row, c.column); }), c.param);
}

INSTANTIATE_TEST_SUITE_P(Cases, TruthTableIsTrueBoundsTest,
                         testing::Values(BoundsCase{"RowPastEnd", 25, 0, "row"},
                                         BoundsCase{"ColumnPastEnd", 0, 25, "column"},
                                         BoundsCase{"BothPastEndRowFirst", 25, 25, "row"},
                                         BoundsCase{"NegativeRowColumnPastEnd", -1, 25, "column"},
                                         BoundsCase{"LastCellIsInside", 24, 24, "<no error>"}),
                         [](const auto& tc) { return tc.param.name; });

TEST(TruthTableTest, HasTrueNamesTheIndexPastTheEnd) {
  const TruthTable table(5);
  EXPECT_EQ(OutOfRangeParam([&] { (void)table.HasTrue(25); }), "index");
  EXPECT_EQ(OutOfRangeParam([&] { (void)table.HasTrue(24); }), "<no error>");
}

// Negative indices pass the named upper checks and are stopped by the matrix itself. MakeTrue and
// MakeFalse have no named check, so even an index past the end, such as 25, raises the matrix's
// error there.
TEST(TruthTableTest, NegativeOrOutsideIndicesRaiseTheMatrixError) {
  TruthTable table(5);
  // The matrix's own bounds error, not one of the named argument errors.
  const auto isMatrixError = [](auto call) {
    // The ArgumentError handler stands first, so a named error yields false even if it could also
    // be caught as std::out_of_range.
    try {
      call();
    } catch (const ArgumentError&) {
      return false;
    } catch (const std::out_of_range&) {
      return true;
    }
    return false;
  };
  EXPECT_TRUE(isMatrixError([&] { (void)table.IsTrue(-1, 0); }));
  EXPECT_TRUE(isMatrixError([&] { (void)table.IsTrue(0, -1); }));
  EXPECT_TRUE(isMatrixError([&] { (void)table.HasTrue(-1); }));
  EXPECT_TRUE(isMatrixError([&] { table.MakeTrue(0, 25); }));
  EXPECT_TRUE(isMatrixError([&] { table.MakeTrue(-1, 0); }));
  EXPECT_TRUE(isMatrixError([&] { table.MakeFalse(25, 0); }));
  EXPECT_TRUE(isMatrixError([] { (void)TruthTable(0).HasTrue(-1); }));
}

// 46341 is the first side whose square overflows int32_t: 46340 squared is 2147395600, but 46341
// squared is 2147488281, above 2147483647. Zero is allowed and gives an empty table.
TEST(TruthTableTest, RefusesSidesWithoutAMatrix) {
  EXPECT_EQ(OutOfRangeParam([] { TruthTable table(-5); }), "length");
  EXPECT_EQ(OutOfRangeParam([] { TruthTable table(46341); }), "length");  // n² past 32 bits
  EXPECT_EQ(OutOfRangeParam([] { TruthTable table(0); }), "<no error>");
}

class TruthTableSizeTest : public testing::TestWithParam<std::pair<int32_t, std::size_t>> {};

// The size is n^4 bits divided by 8, rounded up. Length 3 has 81 cells, which need 11 bytes;
// length 5 has 625, which need 79; length 2 has 16, which fill 2 bytes exactly.
TEST_P(TruthTableSizeTest, PacksIntoCeilingOfCellsOverEightBytes) {
  const auto [length, bytes] = GetParam();
  EXPECT_EQ(TruthTable(length).ToBytes().size(), bytes);
  EXPECT_EQ(Scrambled(length).ToBytes().size(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, TruthTableSizeTest,
    testing::Values(std::pair<int32_t, std::size_t>{0, 0}, std::pair<int32_t, std::size_t>{1, 1},
                    std::pair<int32_t, std::size_t>{2, 2}, std::pair<int32_t, std::size_t>{3, 11},
                    std::pair<int32_t, std::size_t>{4, 32}, std::pair<int32_t, std::size_t>{5, 79},
                    std::pair<int32_t, std::size_t>{6, 162}));

// Cell [row, column] is bit row * n * n + column, stored in byte bit / 8 at position bit % 8. For
// length 5, [1, 0] is bit 25, and 25 = 3 * 8 + 1.
TEST(TruthTableTest, PacksRowMajorLeastSignificantBitFirst) {
  TruthTable table(5);
  table.MakeTrue(0, 1);
  std::vector<uint8_t> expected(79, 0);
  expected[0] = 2;  // cell [0, 1] is bit 1
  expected[3] = 2;  // cell [1, 0] is bit 25: byte 3, bit 1
  EXPECT_EQ(table.ToBytes(), expected);

  // Row and column are the same here, so both writes hit one cell and a single bit appears.
  table.MakeTrue(24, 24);  // the last cell, bit 624: byte 78, bit 0
  expected[78] = 1;
  EXPECT_EQ(table.ToBytes(), expected);
}

// 625 cells fill 78 bytes and one bit of the last, so that byte packs as 0x01 even when the input
// had all its bits set. Surplus input is accepted, unlike input that is too short.
TEST(TruthTableTest, BitsPastTheLastCellAreIgnoredAndPackAsZero) {
  TruthTable table(5);
  table.FromBytes(std::vector<uint8_t>(100, 0xFF));  // reads the first 625 bits only
  EXPECT_TRUE(table.IsTrue(24, 24));
  EXPECT_TRUE(table.IsTrue(0, 0));
  std::vector<uint8_t> expected(79, 0xFF);
  expected[78] = 0x01;
  EXPECT_EQ(table.ToBytes(), expected);
}

// The length must be checked before the first cell is written. A nonzero pattern is loaded
// beforehand so that a partial write of zeros would show up in the snapshot.
TEST(TruthTableTest, FromBytesWithTooFewBitsChangesNothing) {
  TruthTable table = Scrambled(5);
  const auto before = table.ToBytes();
  for (std::size_t size : {std::size_t{0}, std::size_t{78}}) {  // 78 bytes: 624 bits, one short
    try {
      table.FromBytes(std::vector<uint8_t>(size, 0));
      ADD_FAILURE() << size << " bytes were accepted";
    } catch (const ArgumentOutOfRangeError&) {
      ADD_FAILURE() << "raised the out-of-range error instead of the argument error";
    } catch (const ArgumentError& error) {
      EXPECT_EQ(error.ParamName(), "input");
    }
    EXPECT_EQ(table.ToBytes(), before);
  }
}

class TruthTableRoundTripTest : public testing::TestWithParam<int32_t> {};

// The pattern is not symmetric, so this also shows that loading restores raw cells without
// mirroring them across the diagonal.
TEST_P(TruthTableRoundTripTest, FromBytesOfToBytesRestoresEveryCellAsItCame) {
  const TruthTable original = Scrambled(GetParam());
  TruthTable restored(GetParam());
  restored.FromBytes(original.ToBytes());
  EXPECT_TRUE(restored.Equals(&original));
  EXPECT_EQ(restored.ToBytes(), original.ToBytes());
  EXPECT_EQ(restored.GetHashCode(), original.GetHashCode());
}

INSTANTIATE_TEST_SUITE_P(Sides, TruthTableRoundTripTest, testing::Values(1, 2, 3, 4, 5, 6));

TEST(TruthTableTest, CopiesAreEqualAndIndependent) {
  TruthTable original(5);
  original.MakeTrue(0, 1);
  original.MakeTrue(3, 8);

  for (TruthTable copy : {TruthTable(original), original.Clone()}) {
    EXPECT_EQ(copy.Length(), 5);
    EXPECT_TRUE(copy.Equals(&original));
    EXPECT_EQ(copy.GetHashCode(), original.GetHashCode());

    copy.MakeFalse(3, 8);
    EXPECT_FALSE(copy.Equals(&original));
    EXPECT_TRUE(original.IsTrue(3, 8));
  }
}

TEST(TruthTableTest, EqualityComparesTheCells) {
  const TruthTable table(4);
  EXPECT_FALSE(table.Equals(nullptr));
  EXPECT_TRUE(table.Equals(&table));
  EXPECT_TRUE(table == TruthTable(4));
  EXPECT_FALSE(table == TruthTable(5));  // other dimensions
  TruthTable asymmetric(4);
  // These 32 bytes hold the 256 cells of a side of 4. The 0x02 sets bit 1, cell [0, 1], and leaves
  // [1, 0] false.
  asymmetric.FromBytes(std::vector<uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(table == asymmetric);  // one cell differs, though no pair reads true
}

}  // namespace
}  // namespace Corvanta::Tessellon::Model
