#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "model/matrix.h"

namespace Corvanta::Tessellon::Model {

// The free segments of a board of side n, as an n²×n² matrix of booleans over
// the dots: cells [a, b] and [b, a] are both true while the segment joining
// dots a and b exists and is not drawn yet. Setting and clearing always touch
// both cells, so the matrix stays symmetric; only FromBytes can break that.
// Not thread-safe: the board model lives on the main thread.
class TruthTable {
 public:
  // n²×n² cells, all false. A negative side, or one whose n² does not fit in
  // 32 bits, raises ArgumentOutOfRangeError naming "length".
  explicit TruthTable(int32_t length);

  // The side n of the board.
  int32_t Length() const noexcept { return _length; }

  // Set or clear cells [row, column] and [column, row]. Indices outside the
  // matrix raise std::out_of_range.
  void MakeTrue(int32_t row, int32_t column);
  void MakeFalse(int32_t row, int32_t column);

  // True when both [row, column] and [column, row] are set. A row, then a
  // column, at or above n² raises ArgumentOutOfRangeError naming "row" or
  // "column"; a negative one raises std::out_of_range.
  bool IsTrue(int32_t row, int32_t column) const;

  // Whether dot `index` still has a free segment: any cell of its row set.
  // An index at or above n² raises ArgumentOutOfRangeError naming "index"; a
  // negative one raises std::out_of_range.
  bool HasTrue(int32_t index) const;

  // Packed form: cell [r, c] is bit i = r·n² + c, held in byte i / 8 at bit
  // i % 8 counted from the least significant bit. ceil(n⁴ / 8) bytes; the
  // bits past the last cell are 0.
  std::vector<uint8_t> ToBytes() const;

  // Loads every cell from the packed form, ignoring bits past the last cell.
  // Input with fewer bits than cells raises ArgumentError naming "input" and
  // changes nothing. Cells are taken as they come: symmetry is not restored.
  void FromBytes(std::span<const uint8_t> input);

  TruthTable Clone() const { return *this; }

  // Equal matrices (dimensions and every cell); Length is not compared.
  // No other table (nullptr) is unequal.
  bool Equals(const TruthTable* other) const noexcept;
  // Computed from the cells alone, so equal tables hash alike.
  int32_t GetHashCode() const noexcept;

  bool operator==(const TruthTable& other) const noexcept { return Equals(&other); }

 private:
  Matrix<bool> _table;
  int32_t _length;
};

}  // namespace Corvanta::Tessellon::Model
