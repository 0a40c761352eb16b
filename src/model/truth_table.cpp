/*
 * Records which pairs of dots still have a free line between them, and packs that record into
 * bytes and back. The edits write a cell and its mirror image, and IsTrue reads both, while
 * HasTrue scans a single row. ToBytes and FromBytes share one bit numbering, so a change to either
 * must be matched in the other.
 */
#include "model/truth_table.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {

namespace {

int32_t CellsPerSide(int32_t length) {
  if (length < 0) {
    throw ArgumentOutOfRangeError("length", "The side of a truth table cannot be negative.");
  }
  // Multiplied in 64 bits so that the limit can be tested: 46340² = 2147395600 fits in 32 bits,
  // 46341² = 2147488281 does not.
  const int64_t dots = static_cast<int64_t>(length) * length;
  if (dots > std::numeric_limits<int32_t>::max()) {
    throw ArgumentOutOfRangeError("length", "The side of a truth table is too large.");
  }
  return static_cast<int32_t>(dots);
}

std::size_t CellCount(const Matrix<bool>& table) {
  // Widened before multiplying: a board of side 216 has 46656 dots, and 46656² cells already
  // exceed a signed 32-bit integer.
  return static_cast<std::size_t>(table.Rows()) * static_cast<std::size_t>(table.Columns());
}

}  // namespace

TruthTable::TruthTable(int32_t length)
    : _table(CellsPerSide(length), CellsPerSide(length), false), _length(length) {}

void TruthTable::MakeTrue(int32_t row, int32_t column) {
  _table.Set(row, column, true);
  _table.Set(column, row, true);
}

void TruthTable::MakeFalse(int32_t row, int32_t column) {
  _table.Set(row, column, false);
  _table.Set(column, row, false);
}

bool TruthTable::IsTrue(int32_t row, int32_t column) const {
  if (row >= _table.Rows()) {
    throw ArgumentOutOfRangeError("row", "Row " + std::to_string(row) + " is outside a table of " +
                                             std::to_string(_table.Rows()) + " rows.");
  }
  if (column >= _table.Columns()) {
    throw ArgumentOutOfRangeError("column", "Column " + std::to_string(column) +
                                                " is outside a table of " +
                                                std::to_string(_table.Columns()) + " columns.");
  }
  // Both cells are read because bytes loaded by FromBytes may set only one of them.
  return _table.At(row, column) && _table.At(column, row);
}

bool TruthTable::HasTrue(int32_t index) const {
  if (index >= _table.Rows()) {
    throw ArgumentOutOfRangeError("index", "Dot " + std::to_string(index) +
                                               " is outside a table of " +
                                               std::to_string(_table.Rows()) + " rows.");
  }
  // A negative index passes the upper limit above, so it needs its own test.
  if (index < 0) {
    throw std::out_of_range("Dot " + std::to_string(index) + " is negative.");
  }
  for (int32_t column = 0; column < _table.Columns(); ++column) {
    if (_table.At(index, column)) return true;
  }
  return false;
}

std::vector<uint8_t> TruthTable::ToBytes() const {
  // Adding 7 rounds up to whole bytes: side 3 has 81 cells, and (81 + 7) / 8 = 11.
  std::vector<uint8_t> bytes((CellCount(_table) + 7) / 8, 0);
  std::size_t bit = 0;
  for (bool cell : _table) {
    // On a side-3 board, cell [1, 2] is bit 1·9 + 2 = 11, so it goes to byte 1 under the mask 1 <<
    // 3 = 8.
    if (cell) bytes[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    ++bit;
  }
  return bytes;
}

void TruthTable::FromBytes(std::span<const uint8_t> input) {
  // The size is tested before the first write, so input that is too short leaves the old cells
  // intact.
  const std::size_t cells = CellCount(_table);
  // Compared in bytes so that a huge input cannot overflow a bit count.
  if (input.size() < (cells + 7) / 8) {
    throw ArgumentError("The input holds " + std::to_string(input.size()) +
                            " bytes, too few for the table's " + std::to_string(cells) + " cells.",
                        "input");
  }
  const int32_t columns = _table.Columns();
  for (std::size_t bit = 0; bit < cells; ++bit) {
    const bool cell = (input[bit / 8] >> (bit % 8)) & 1u;
    // The inverse of the packing: with 9 columns, bit 11 gives row 11 / 9 = 1 and column 11 % 9 =
    // 2. An empty table never enters the loop, so there is no division by zero.
    _table.Set(static_cast<int32_t>(bit / static_cast<std::size_t>(columns)),
               static_cast<int32_t>(bit % static_cast<std::size_t>(columns)), cell);
  }
}

bool TruthTable::Equals(const TruthTable* other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  return _table == other->_table;
}

int32_t TruthTable::GetHashCode() const noexcept {
  // Wrap-around arithmetic, done unsigned and cast back.
  uint32_t hash = 17;
  for (bool cell : _table) hash = hash * 31u + (cell ? 1u : 0u);
  return static_cast<int32_t>(hash);
}

}  // namespace Corvanta::Tessellon::Model
