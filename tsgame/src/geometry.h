// The board's fixed shape: lines, boxes, which lines bound which box, and the board's symmetries.
// A position is one 64-bit word with bit l set when line l is drawn. Immutable once built, so one
// Geometry may be read from any number of threads.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace TsGame {

using Position = uint64_t;

enum Direction : int32_t { Horizontal = 0, Vertical = 1 };

// A line as the outside world names it: (s, t) is the column and row of its larger-index dot.
struct LineName {
  int32_t s = 0;
  int32_t t = 0;
  int32_t direction = 0;
  bool operator==(const LineName&) const = default;
};

inline constexpr int kMaxLines = 60;
inline constexpr int kNoBox = -1;

class Geometry {
 public:
  // Each side at least 2 dots and at most kMaxLines lines in all.
  static bool Supports(int width, int height);
  Geometry(int width, int height);  // requires Supports(width, height)

  int Width() const { return _width; }
  int Height() const { return _height; }
  int LineCount() const { return _lineCount; }
  int BoxCount() const { return _boxCount; }
  Position AllLines() const { return _allLines; }
  uint64_t AllBoxes() const { return _allBoxes; }  // bit b: box b

  // -1 when the name is not a line of this board.
  int LineIndex(int s, int t, int direction) const;
  LineName Name(int line) const { return _names[line]; }

  Position BoxLines(int box) const { return _boxLines[box]; }
  // The one or two boxes a line bounds; the second is kNoBox for a border line.
  int LineBox(int line, int which) const { return _lineBoxes[line][which]; }
  // The same as a set of boxes (bit b: box b).
  uint64_t LineBoxSet(int line) const { return _lineBoxSets[line]; }
  // The boxes whose left side, and those whose right side, are drawn in `position`.
  void VerticalSides(Position position, uint64_t& left, uint64_t& right) const {
    left = right = 0;
    for (int byte = _firstVerticalByte; byte < _bytes; ++byte) {
      const auto& sides =
          _verticalSides[byte - _firstVerticalByte][(position >> (8 * byte)) & 0xff];
      left |= sides[0];
      right |= sides[1];
    }
  }

  // Lines in the order the search tries quiet moves: centre first.
  const std::vector<int>& CentreFirst() const { return _centreFirst; }
  // A set of lines as ranks in that order (bit r: the r-th line centre first), and back.
  Position ToRanks(Position lines) const {
    Position ranks = 0;
    for (int byte = 0; lines != 0; ++byte, lines >>= 8) ranks |= _rankImages[byte][lines & 0xff];
    return ranks;
  }
  int LineAtRank(int rank) const { return _centreFirst[rank]; }
  int RankOf(int line) const { return _rankOf[line]; }
  // The smallest rank of a set of lines, for sets of a few lines (one look-up per line).
  int FirstRank(Position lines) const {
    int first = 64;
    for (; lines; lines &= lines - 1)
      first = std::min(first, int{_rankOf[std::countr_zero(lines)]});
    return first;
  }

  // The symmetries of the board, each followed by the reordering within border groups that keeps
  // normalised positions normalised (that reordering changes no value either).
  int SymmetryCount() const { return _symmetryCount; }
  Position Transform(int symmetry, Position position) const;
  int MapLine(int symmetry, int line) const { return _linePermutation[symmetry][line]; }
  int UnmapLine(int symmetry, int line) const { return _inversePermutation[symmetry][line]; }

  // Border lines of one box: they join the same box to the outside, so which of them are drawn
  // does not matter, only how many. Normalise keeps the drawn ones first in each group.
  const std::vector<std::vector<int>>& BorderGroups() const { return _borderGroups; }
  Position Normalise(Position position) const {
    if (!_onlyPairs) return NormaliseGroups(position);
    for (int i = 0; i < _pairCount; ++i) {
      // Only the second drawn: draw the first instead.
      const auto [first, both] = _pairBits[i];
      if ((position & both) == (both ^ first)) position ^= both;
    }
    return position;
  }
  // The smallest image of the normalised position under the symmetries; *symmetry (optional)
  // receives the symmetry that produced it.
  Position Canonical(Position position, int* symmetry = nullptr) const;
  // The images of a normalised position under every symmetry (SymmetryCount() of them), from
  // which the canonical forms of the positions one safe line further follow cheaply.
  struct Images {
    Position normal;
    std::array<Position, 8> image;
  };
  Images ImagesOf(Position position) const {
    Images images{Normalise(position), {}};
    for (int byte = 0; byte < _bytes; ++byte) {
      const auto& row = _byteImages[byte][(images.normal >> (8 * byte)) & 0xff];
      for (int g = 0; g < 8; ++g) images.image[g] |= row[g];
    }
    return images;
  }
  // The first symmetry under which `images` give `canonical`, their smallest image: the one
  // Canonical reports.
  int SymmetryOf(const Images& images, Position canonical) const {
    int g = 0;
    while (images.image[g] != canonical) ++g;
    return g;
  }
  // The images once the undrawn `line` is drawn too.
  Images ImagesAfter(const Images& images, int line) const {
    line = NormalLine(images.normal, line);
    Images after{images.normal | Position{1} << line, {}};
    for (int g = 0; g < 8; ++g) after.image[g] = images.image[g] | _lineImages[line][g];
    return after;
  }
  // Canonical(position | line) for the position `images` was made from and an undrawn line.
  Position CanonicalAfter(const Images& images, int line, int* symmetry = nullptr) const {
    // Normalised, the line drawn is the first undrawn one of its border group; the symmetries map
    // the i-th line of a group to the i-th line of its image, so each image gains one bit.
    line = NormalLine(images.normal, line);
    const auto& bits = _lineImages[line];
    Position best = images.image[0] | bits[0];
    if (!symmetry) {
      for (int g = 1; g < _symmetryCount; ++g) best = std::min(best, images.image[g] | bits[g]);
      return best;
    }
    int bestSymmetry = 0;
    for (int g = 1; g < _symmetryCount; ++g) {
      const Position image = images.image[g] | bits[g];
      if (image < best) best = image, bestSymmetry = g;
    }
    *symmetry = bestSymmetry;
    return best;
  }
  // The same with a set of undrawn lines drawn; *after (optional) receives the images then.
  Position CanonicalAfterLines(const Images& images, Position lines, int* symmetry = nullptr,
                               Images* after = nullptr) const;
  // The undrawn line of `position` that plays the part of `line` under the border-group
  // equivalence, or -1 when there is none.
  int Equivalent(Position position, int line) const;
  // Lines of the same border group with a smaller index: a line is redundant as a move while
  // one of these is undrawn.
  Position EquivalentBefore(int line) const { return _equivalentBefore[line]; }
  // `open` without the lines made redundant by an open line earlier in their border group.
  Position WithoutRedundant(Position open) const {
    if (!_onlyPairs) return WithoutRedundantInGroups(open);
    // Both open: the second is redundant.
    for (int i = 0; i < _pairCount; ++i) {
      const auto [first, both] = _pairBits[i];
      if ((open & both) == both) open ^= both ^ first;
    }
    return open;
  }

 private:
  Position NormaliseGroups(Position position) const;
  Position WithoutRedundantInGroups(Position open) const;
  int _width, _height, _lineCount, _boxCount;
  Position _allLines;
  uint64_t _allBoxes;
  std::array<LineName, 64> _names{};
  std::array<Position, 64> _boxLines{};
  std::array<std::array<int8_t, 2>, 64> _lineBoxes{};
  std::array<uint64_t, 64> _lineBoxSets{};
  // Per byte of the position from the first holding a vertical line, per value of that byte:
  // the boxes those lines are the left and the right side of.
  int _firstVerticalByte = 0;
  std::vector<std::array<std::array<uint64_t, 2>, 256>> _verticalSides;
  std::vector<int> _centreFirst;
  std::array<std::array<Position, 256>, 8> _rankImages{};
  std::array<int8_t, 64> _rankOf{};
  int _symmetryCount = 0;
  std::array<std::array<int8_t, 64>, 8> _linePermutation{};
  std::array<std::array<int8_t, 64>, 8> _inversePermutation{};
  // Per line, its image under each symmetry as a bit.
  std::array<std::array<Position, 8>, 64> _lineImages{};
  Position _groupedLines = 0;  // the lines of all border groups
  // Per symmetry, per byte of the position, the image of that byte's bits.
  // [byte][bits][symmetry]: the images of one byte under all symmetries share a cache line.
  std::vector<std::array<std::array<Position, 8>, 256>> _byteImages;
  int _bytes = 0;  // bytes a position occupies
  std::vector<std::vector<int>> _borderGroups;
  std::array<int8_t, 64> _groupOf{};
  // The line that drawing `line` draws in a normalised position `normal`: the first undrawn line
  // of its border group.
  int NormalLine(Position normal, int line) const {
    if (_groupOf[line] >= 0)
      for (int l : _borderGroups[_groupOf[line]])
        if (!(normal >> l & 1)) return l;
    return line;
  }
  std::array<Position, 64> _equivalentBefore{};
  // Two-line groups (corners on boards of 3 or more dots a side) as bit pairs, the fast path.
  std::vector<std::pair<int, int>> _pairs;
  // The same as (first line's bit, both bits), at most four of them.
  std::array<std::pair<Position, Position>, 4> _pairBits{};
  int _pairCount = 0;
  bool _onlyPairs = true;
};

}  // namespace TsGame
