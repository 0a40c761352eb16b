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

// The position with `line` alone drawn.
constexpr Position Bit(int line) {
  return Position{1} << line;
}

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
  // Boxes are numbered row by row, Width() - 1 to a row: box b + 1 is right of box b unless b
  // ends its row, and box b + Width() - 1 is below it. The boxes that do not end their row:
  uint64_t BoxesWithRightNeighbour() const { return _boxesWithRightNeighbour; }

  // -1 when the name is not a line of this board.
  int LineIndex(int s, int t, int direction) const;
  LineName Name(int line) const { return _names[line]; }

  Position BoxLines(int box) const { return _boxLines[box]; }
  // The lines bounding any box of `boxes` (bit b: box b).
  Position LinesOfBoxes(uint64_t boxes) const;
  // The one or two boxes a line bounds; the second is kNoBox for a border line.
  int LineBox(int line, int which) const { return _lineBoxes[line][which]; }
  // The same as a set of boxes (bit b: box b).
  uint64_t LineBoxSet(int line) const { return _lineBoxSets[line]; }
  // The boxes whose left side, and those whose right side, are drawn in `position`.
  void VerticalSides(Position position, uint64_t& left, uint64_t& right) const;

  // Lines in the order the search tries quiet moves: centre first.
  const std::vector<int>& CentreFirst() const { return _centreFirst; }
  // A set of lines as ranks in that order (bit r: the r-th line centre first), and back.
  Position ToRanks(Position lines) const;
  int LineAtRank(int rank) const { return _centreFirst[rank]; }
  int RankOf(int line) const { return _rankOf[line]; }
  // The smallest rank of a set of lines, for sets of a few lines (one look-up per line).
  int FirstRank(Position lines) const;

  // The symmetries of the board, each followed by the reordering within border groups that keeps
  // normalised positions normalised (that reordering changes no value either).
  int SymmetryCount() const { return _symmetryCount; }
  Position Transform(int symmetry, Position position) const;
  int MapLine(int symmetry, int line) const { return _linePermutation[symmetry][line]; }
  int UnmapLine(int symmetry, int line) const { return _inversePermutation[symmetry][line]; }

  // Border lines of one box: they join the same box to the outside, so which of them are drawn
  // does not matter, only how many. Normalise keeps the drawn ones first in each group.
  const std::vector<std::vector<int>>& BorderGroups() const { return _borderGroups; }
  Position Normalise(Position position) const;
  // The smallest image of the normalised position under the symmetries; *symmetry (optional)
  // receives the symmetry that produced it.
  Position Canonical(Position position, int* symmetry = nullptr) const;
  // The images of a normalised position under every symmetry, from which the canonical forms of
  // the positions one safe line further follow cheaply. Always kImages of them: a board with fewer
  // symmetries repeats its first (the identity) in the other places.
  static constexpr int kImages = 8;
  struct Images {
    Position normal;
    std::array<Position, kImages> image;
  };
  Images ImagesOf(Position position) const;
  // The smallest of `images`, the position's canonical form, as Canonical gives it.
  Position CanonicalOf(const Images& images, int* symmetry = nullptr) const;
  // The first symmetry under which `images` give `canonical`, their smallest image: the one
  // Canonical reports.
  int SymmetryOf(const Images& images, Position canonical) const;
  // The images once the undrawn `line` is drawn too.
  Images ImagesAfter(const Images& images, int line) const;
  // Canonical(position | line) for the position `images` was made from and an undrawn line.
  Position CanonicalAfter(const Images& images, int line, int* symmetry = nullptr) const;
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
  Position WithoutRedundant(Position open) const;

 private:
  Position NormaliseGroups(Position position) const;
  Position WithoutRedundantInGroups(Position open) const;
  int _width, _height, _lineCount, _boxCount;
  Position _allLines;
  uint64_t _allBoxes;
  uint64_t _boxesWithRightNeighbour = 0;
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
  // Per byte of a set of boxes, per value of that byte: the lines bounding those boxes.
  std::vector<std::array<Position, 256>> _boxByteLines;
  int _boxBytes = 0;
  int _bytes = 0;  // bytes a position occupies
  std::vector<std::vector<int>> _borderGroups;
  std::array<int8_t, 64> _groupOf{};
  // The line that drawing `line` draws in a normalised position `normal`: the first undrawn line
  // of its border group.
  int NormalLine(Position normal, int line) const;
  std::array<Position, 64> _groupLines{};  // per line, the lines of its border group (0: none)
  std::array<Position, 64> _equivalentBefore{};
  // Two-line groups (corners on boards of 3 or more dots a side), the fast path, as (first line's
  // bit, both bits), at most four of them; the places left are zero, which changes nothing, so
  // the loops over them take all four.
  std::array<std::pair<Position, Position>, 4> _pairBits{};
  bool _onlyPairs = true;
};

}  // namespace TsGame
