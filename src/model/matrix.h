#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvanta::Tessellon::Model {

// A fixed-size two-dimensional array stored row-major. Indices outside the
// matrix raise std::out_of_range: the matrix's own bounds error, distinct from
// the named argument errors that the model's operations raise.
template <typename T>
class Matrix {
 public:
  using const_reference = typename std::vector<T>::const_reference;
  using const_iterator = typename std::vector<T>::const_iterator;

  Matrix() = default;
  Matrix(int32_t rows, int32_t columns, const T& value = T{})
      : _rows(rows < 0 ? 0 : rows),
        _columns(columns < 0 ? 0 : columns),
        _cells(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns), value) {}

  int32_t Rows() const noexcept { return _rows; }
  int32_t Columns() const noexcept { return _columns; }

  const_reference At(int32_t row, int32_t column) const { return _cells[Offset(row, column)]; }
  void Set(int32_t row, int32_t column, const T& value) { _cells[Offset(row, column)] = value; }

  // Cells in row-major order: cell [r, c] is element r * Columns() + c.
  const_iterator begin() const noexcept { return _cells.begin(); }
  const_iterator end() const noexcept { return _cells.end(); }

  bool operator==(const Matrix&) const = default;

 private:
  std::size_t Offset(int32_t row, int32_t column) const {
    if (row < 0 || row >= _rows || column < 0 || column >= _columns) {
      throw std::out_of_range("Matrix cell [" + std::to_string(row) + ", " +
                              std::to_string(column) + "] is outside a " + std::to_string(_rows) +
                              "x" + std::to_string(_columns) + " matrix.");
    }
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
           static_cast<std::size_t>(column);
  }

  int32_t _rows = 0;
  int32_t _columns = 0;
  std::vector<T> _cells;
};

}  // namespace Corvanta::Tessellon::Model
