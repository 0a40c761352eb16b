// TruthTable::FromBytes on any input: the first byte picks the side, the rest is the packed
// form. A short input is refused and changes nothing; a long enough one loads every cell, and
// the packed form read back is the input's cells with the bits past the last cell cleared.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "common/errors.h"
#include "model/truth_table.h"

using Corvanta::Tessellon::ArgumentError;
using Corvanta::Tessellon::Model::TruthTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t side = data[0] % 9;  // 0..8 dots a side: up to 4096 cells
  std::span<const uint8_t> input(data + 1, size - 1);

  TruthTable table(side);
  if (side > 0) table.MakeTrue(0, side * side - 1);
  const std::vector<uint8_t> before = table.ToBytes();
  const size_t cells = static_cast<size_t>(side) * side * side * side;
  try {
    table.FromBytes(input);
  } catch (const ArgumentError&) {
    if (input.size() * 8 >= cells) std::abort();  // refused although long enough
    if (table.ToBytes() != before) std::abort();  // a refusal changed the table
    return 0;
  }
  if (input.size() * 8 < cells) std::abort();  // accepted although too short

  const std::vector<uint8_t> packed = table.ToBytes();
  if (packed.size() != (cells + 7) / 8) std::abort();
  for (size_t i = 0; i < packed.size(); ++i) {
    uint8_t expected = input[i];
    if (i == packed.size() - 1 && cells % 8 != 0) expected &= uint8_t((1u << (cells % 8)) - 1);
    if (packed[i] != expected) std::abort();
  }
  // Reading cells back agrees with the bits, and equal tables hash alike.
  const int32_t n2 = side * side;
  for (int32_t r = 0; r < n2; ++r)
    for (int32_t c = 0; c < n2; ++c) {
      const size_t bit = static_cast<size_t>(r) * n2 + c;
      const size_t mirror = static_cast<size_t>(c) * n2 + r;
      const bool both =
          (input[bit / 8] >> (bit % 8) & 1) && (input[mirror / 8] >> (mirror % 8) & 1);
      if (table.IsTrue(r, c) != both) std::abort();
    }
  TruthTable copy = table.Clone();
  if (!(copy == table) || copy.GetHashCode() != table.GetHashCode()) std::abort();
  return 0;
}
