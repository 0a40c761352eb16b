// An exact, unreduced reference for tests: the value of every position of a small board, by plain
// negamax over all lines, memoised in a table indexed by the position itself. No reductions, no
// symmetry, its own line numbering (vertical lines first) and its own box geometry, so the engine
// and the reference share nothing but the way lines are named.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "geometry.h"

namespace TsGame::Testing {

class Reference {
 public:
  Reference(int width, int height) : _width(width), _height(height) {
    for (int t = 1; t < height; ++t)
      for (int s = 0; s < width; ++s) _names.push_back({s, t, Vertical});
    for (int t = 0; t < height; ++t)
      for (int s = 1; s < width; ++s) _names.push_back({s, t, Horizontal});
    for (int y = 0; y + 1 < height; ++y)
      for (int x = 0; x + 1 < width; ++x) {
        uint32_t mask = 0;
        for (LineName side : {LineName{x + 1, y, Horizontal}, LineName{x + 1, y + 1, Horizontal},
                              LineName{x, y + 1, Vertical}, LineName{x + 1, y + 1, Vertical}})
          mask |= uint32_t{1} << Index(side);
        _boxes.push_back(mask);
      }
    const uint32_t count = 1u << _names.size();
    _values.assign(count, 0);
    // Every move sets a bit, so a position's successors have larger numbers.
    for (uint32_t p = count - 1; p-- > 0;) {
      int best = -1000;
      for (size_t l = 0; l < _names.size(); ++l) {
        if (p >> l & 1) continue;
        const uint32_t next = p | (1u << l);
        int won = 0;
        for (uint32_t box : _boxes) won += (box >> l & 1) && (next & box) == box;
        const int value = won > 0 ? won + _values[next] : -_values[next];
        if (value > best) best = value;
      }
      _values[p] = static_cast<int8_t>(best);
    }
  }

  int LineCount() const { return static_cast<int>(_names.size()); }
  int Width() const { return _width; }
  int Height() const { return _height; }
  int ValueOfOwn(uint32_t own) const { return _values[own]; }
  int Index(LineName name) const {
    for (size_t i = 0; i < _names.size(); ++i)
      if (_names[i] == name) return static_cast<int>(i);
    return -1;
  }

 private:
  int _width, _height;
  std::vector<LineName> _names;
  std::vector<uint32_t> _boxes;
  std::vector<int8_t> _values;
};

// One reference per board and test process, built on first use.
const Reference& ReferenceFor(int width, int height);

// The reference's values of the engine's positions, translated by name through byte tables.
class ReferenceValues {
 public:
  ReferenceValues(const Reference& reference, const Geometry& geometry)
      : _reference(reference), _tables((geometry.LineCount() + 7) / 8) {
    for (size_t byte = 0; byte < _tables.size(); ++byte)
      for (int bits = 0; bits < 256; ++bits)
        for (int b = 0; b < 8; ++b) {
          const int l = static_cast<int>(byte) * 8 + b;
          if ((bits >> b & 1) && l < geometry.LineCount())
            _tables[byte][bits] |= uint32_t{1} << reference.Index(geometry.Name(l));
        }
  }
  int operator()(Position position) const {
    uint32_t own = 0;
    for (size_t byte = 0; byte < _tables.size(); ++byte)
      own |= _tables[byte][(position >> (8 * byte)) & 0xff];
    return _reference.ValueOfOwn(own);
  }

 private:
  const Reference& _reference;
  std::vector<std::array<uint32_t, 256>> _tables;
};

}  // namespace TsGame::Testing
