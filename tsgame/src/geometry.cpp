/*
 * Numbers the lines and boxes of a grid of dots and turns that shape into look-up tables, so that
 * later questions about a position cost a few table reads per byte. The constructor builds
 * everything in dependency order: line names and box sides, then the symmetries as line
 * permutations, then the border groups that reorder those permutations, and last the byte tables
 * derived from them. The query methods are const and only read these tables. Canonical forms go
 * through two steps, normalising the border groups and then taking the smallest symmetric image,
 * and the incremental versions extend images already computed by the bits of the new lines.
 */
#include "geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace TsGame {

namespace {

// Each row of dots has width - 1 horizontal lines and each column height - 1 vertical ones: 5 by 5
// dots give 20 + 20 = 40.
int LinesOf(int width, int height) {
  return (width - 1) * height + width * (height - 1);
}

}  // namespace

// The sides are bounded before LinesOf multiplies them, so huge arguments cannot overflow int. Two
// dots by 20 pass with 20 + 38 = 58 lines; two by 21 would have 61.
bool Geometry::Supports(int width, int height) {
  return width >= 2 && height >= 2 && width <= kMaxLines && height <= kMaxLines &&
         LinesOf(width, height) <= kMaxLines;
}

Geometry::Geometry(int width, int height)
    : _width(width),
      _height(height),
      _lineCount(LinesOf(width, height)),
      _boxCount((width - 1) * (height - 1)) {
  // A shift by the full 64 bits is undefined, hence the separate case for a full word.
  _allLines = _lineCount == 64 ? ~Position{0} : (Position{1} << _lineCount) - 1;
  _allBoxes = _boxCount == 64 ? ~uint64_t{0} : (uint64_t{1} << _boxCount) - 1;
  for (auto& boxes : _lineBoxes) boxes = {kNoBox, kNoBox};
  // Also the index of the first vertical line: 20 on 5 by 5 dots.
  const int horizontal = (width - 1) * height;
  // Horizontal lines first, row by row, then vertical ones.
  for (int t = 0; t < height; ++t)
    for (int s = 1; s < width; ++s) _names[t * (width - 1) + (s - 1)] = {s, t, Horizontal};
  for (int t = 1; t < height; ++t)
    for (int s = 0; s < width; ++s) _names[horizontal + (t - 1) * width + s] = {s, t, Vertical};

  for (int y = 0; y + 1 < height; ++y) {
    for (int x = 0; x + 1 < width; ++x) {
      const int box = y * (width - 1) + x;
      if (x + 2 < width) _boxesWithRightNeighbour |= uint64_t{1} << box;
      const int sides[4] = {LineIndex(x + 1, y, Horizontal), LineIndex(x + 1, y + 1, Horizontal),
                            LineIndex(x, y + 1, Vertical), LineIndex(x + 1, y + 1, Vertical)};
      for (int line : sides) {
        _boxLines[box] |= Position{1} << line;
        _lineBoxSets[line] |= uint64_t{1} << box;
        // The first box to claim a line takes the first place, so a border line keeps kNoBox in
        // the second; the search for border groups below relies on that.
        auto& boxes = _lineBoxes[line];
        (boxes[0] == kNoBox ? boxes[0] : boxes[1]) = static_cast<int8_t>(box);
      }
    }
  }

  // Centre first: by distance of the line's midpoint from the board's centre.
  for (int l = 0; l < _lineCount; ++l) _centreFirst.push_back(l);
  auto distance = [&](int l) {
    const LineName n = _names[l];
    const double mx = n.direction == Horizontal ? n.s - 0.5 : n.s;
    const double my = n.direction == Horizontal ? n.t : n.t - 0.5;
    return std::hypot(mx - (width - 1) / 2.0, my - (height - 1) / 2.0);
  };
  // The tolerance makes distances that differ only by rounding count as equal, and the stable sort
  // then leaves such lines in index order, which keeps the ranks deterministic.
  std::stable_sort(_centreFirst.begin(), _centreFirst.end(),
                   [&](int a, int b) { return distance(a) < distance(b) - 1e-9; });

  for (int r = 0; r < _lineCount; ++r) _rankOf[_centreFirst[r]] = static_cast<int8_t>(r);
  for (int byte = 0; byte < 8; ++byte)
    for (int bits = 0; bits < 256; ++bits)
      for (int r = 0; r < _lineCount; ++r) {
        const int l = _centreFirst[r];
        if (l / 8 == byte && (bits >> (l % 8) & 1)) _rankImages[byte][bits] |= Position{1} << r;
      }

  // Symmetries as maps of dots; a square board has eight, a rectangle four.
  struct Map {
    bool swap, flipX, flipY;
  };
  std::vector<Map> maps;
  // Number 0 has no flag set, so symmetry 0 is the identity; the padding further down needs that.
  // Exchanging the axes fits only a square board.
  for (int i = 0; i < 8; ++i) {
    Map m{(i & 4) != 0, (i & 1) != 0, (i & 2) != 0};
    if (m.swap && width != height) continue;
    maps.push_back(m);
  }
  _symmetryCount = static_cast<int>(maps.size());
  auto mapDot = [&](const Map& m, int x, int y) {
    if (m.flipX) x = width - 1 - x;
    if (m.flipY) y = height - 1 - y;
    if (m.swap) std::swap(x, y);
    return std::pair{x, y};
  };
  for (int g = 0; g < _symmetryCount; ++g) {
    for (int l = 0; l < _lineCount; ++l) {
      const LineName n = _names[l];
      auto [ax, ay] = mapDot(maps[g], n.direction == Horizontal ? n.s - 1 : n.s,
                             n.direction == Horizontal ? n.t : n.t - 1);
      auto [bx, by] = mapDot(maps[g], n.s, n.t);
      if (ay * width + ax > by * width + bx) std::swap(ax, bx), std::swap(ay, by);
      _linePermutation[g][l] =
          static_cast<int8_t>(LineIndex(bx, by, ay == by ? Horizontal : Vertical));
    }
  }
  _groupOf.fill(-1);
  std::vector<std::pair<int, int>> pairs;  // two-line groups (corners on boards of 3 or more dots)
  for (int box = 0; box < _boxCount; ++box) {
    // A border line bounds one box, so it belongs to at most one group. The scan runs in index
    // order, which leaves each group sorted; NormalLine depends on this.
    std::vector<int> border;
    for (int l = 0; l < _lineCount; ++l)
      if ((_boxLines[box] >> l & 1) && _lineBoxes[l][1] == kNoBox) border.push_back(l);
    if (border.size() < 2) continue;
    for (size_t i = 0; i < border.size(); ++i) {
      _groupOf[border[i]] = static_cast<int8_t>(_borderGroups.size());
      for (size_t j = 0; j < i; ++j) _equivalentBefore[border[i]] |= Position{1} << border[j];
    }
    if (border.size() == 2)
      pairs.emplace_back(border[0], border[1]);
    else
      _onlyPairs = false;
    Position group = 0;
    for (int l : border) group |= Position{1} << l;
    for (int l : border) _groupLines[l] = group;
    _groupedLines |= group;
    _borderGroups.push_back(border);
  }
  // A board with fewer than eight symmetries fills the other places with the identity, so that the
  // images of a position are always eight and their smallest is the same.
  for (int g = _symmetryCount; g < kImages; ++g) _linePermutation[g] = _linePermutation[0];
  // Within each border group, the i-th line maps to the i-th line of the image group.
  for (int g = 0; g < kImages; ++g) {
    for (const auto& group : _borderGroups) {
      const auto& image = _borderGroups[_groupOf[_linePermutation[g][group[0]]]];
      for (size_t i = 0; i < group.size(); ++i)
        _linePermutation[g][group[i]] = static_cast<int8_t>(image[i]);
    }
    // Inverses and single-line images must follow the reordering above, or they would disagree
    // with the permutation.
    for (int l = 0; l < _lineCount; ++l) {
      _inversePermutation[g][_linePermutation[g][l]] = static_cast<int8_t>(l);
      _lineImages[l][g] = Position{1} << _linePermutation[g][l];
    }
  }
  // A board has four corners; any other two-line group would leave the fast path.
  if (pairs.size() > _pairBits.size()) _onlyPairs = false;
  for (size_t i = 0; i < std::min(pairs.size(), _pairBits.size()); ++i) {
    const auto [a, b] = pairs[i];
    _pairBits[i] = {Position{1} << a, (Position{1} << a) | (Position{1} << b)};
  }
  _bytes = (_lineCount + 7) / 8;
  _firstVerticalByte = horizontal / 8;
  _verticalSides.assign(_bytes - _firstVerticalByte, {});
  for (int byte = _firstVerticalByte; byte < _bytes; ++byte)
    for (int bits = 0; bits < 256; ++bits)
      for (int b = 0; b < 8; ++b) {
        const int l = byte * 8 + b;
        if (!(bits >> b & 1) || l < horizontal || l >= _lineCount) continue;
        // Vertical line l joins (s, t-1) and (s, t): the right side of box (s-1, t-1), the left
        // side of box (s, t-1).
        const LineName n = _names[l];
        auto& sides = _verticalSides[byte - _firstVerticalByte][bits];
        if (n.s + 1 < width) sides[0] |= uint64_t{1} << ((n.t - 1) * (width - 1) + n.s);
        if (n.s > 0) sides[1] |= uint64_t{1} << ((n.t - 1) * (width - 1) + n.s - 1);
      }
  _boxBytes = (_boxCount + 7) / 8;
  _boxByteLines.assign(_boxBytes, {});
  for (int byte = 0; byte < _boxBytes; ++byte)
    for (int bits = 0; bits < 256; ++bits)
      for (int b = 0; b < 8; ++b)
        if ((bits >> b & 1) && byte * 8 + b < _boxCount)
          _boxByteLines[byte][bits] |= _boxLines[byte * 8 + b];
  // A permutation moves each bit independently, so the image of a whole position is the OR of the
  // images of its bytes. The table uses the reordered permutations and so has to be filled after
  // them.
  _byteImages.assign(8, {});
  for (int g = 0; g < kImages; ++g)
    for (int byte = 0; byte < 8; ++byte)
      for (int bits = 0; bits < 256; ++bits) {
        Position image = 0;
        for (int b = 0; b < 8; ++b) {
          const int l = byte * 8 + b;
          if ((bits >> b & 1) && l < _lineCount) image |= Position{1} << _linePermutation[g][l];
        }
        _byteImages[byte][bits][g] = image;
      }
}

// A horizontal line joins (s-1, t) and (s, t), so s starts at 1; a vertical one joins (s, t-1) and
// (s, t), so t does.
int Geometry::LineIndex(int s, int t, int direction) const {
  if (direction == Horizontal) {
    if (s < 1 || s >= _width || t < 0 || t >= _height) return -1;
    return t * (_width - 1) + (s - 1);
  }
  if (direction == Vertical) {
    if (s < 0 || s >= _width || t < 1 || t >= _height) return -1;
    return (_width - 1) * _height + (t - 1) * _width + s;
  }
  return -1;
}

Position Geometry::LinesOfBoxes(uint64_t boxes) const {
  Position lines = 0;
  // Bits beyond the last box would index past the end of the table.
  boxes &= _allBoxes;
  for (int byte = 0; boxes != 0; ++byte, boxes >>= 8) lines |= _boxByteLines[byte][boxes & 0xff];
  return lines;
}

Position Geometry::Transform(int symmetry, Position position) const {
  Position image = 0;
  for (int byte = 0; byte < _bytes; ++byte)
    image |= _byteImages[byte][(position >> (8 * byte)) & 0xff][symmetry];
  return image;
}

// Of each group only the lowest open line survives, since every later one has an open line before
// it.
Position Geometry::WithoutRedundantInGroups(Position open) const {
  Position kept = open;
  for (const auto& group : _borderGroups)
    for (int l : group)
      if (open & _equivalentBefore[l]) kept &= ~(Position{1} << l);
  return kept;
}

// Counts and clears the drawn lines of each group, then draws as many from its start: with b and c
// drawn in a group a, b, c, the result has a and b.
Position Geometry::NormaliseGroups(Position position) const {
  for (const auto& group : _borderGroups) {
    int drawn = 0;
    for (int l : group)
      drawn += static_cast<int>(position >> l & 1), position &= ~(Position{1} << l);
    for (int i = 0; i < drawn; ++i) position |= Position{1} << group[i];
  }
  return position;
}

Position Geometry::Canonical(Position position, int* symmetry) const {
  return CanonicalOf(ImagesOf(position), symmetry);
}

// The strict comparison reports the lowest symmetry among equal images. The identity copies that
// pad a rectangle's images equal image 0, so they are never reported.
Position Geometry::CanonicalOf(const Images& images, int* symmetry) const {
  Position best = images.image[0];
  if (!symmetry) {
    for (int g = 1; g < kImages; ++g) best = std::min(best, images.image[g]);
    return best;
  }
  int bestSymmetry = 0;
  for (int g = 1; g < kImages; ++g)
    if (images.image[g] < best) best = images.image[g], bestSymmetry = g;
  *symmetry = bestSymmetry;
  return best;
}

Position Geometry::CanonicalAfterLines(const Images& images, Position lines, int* symmetry,
                                       Images* after) const {
  Position normal = images.normal;
  std::array<Position, 8> image = images.image;
  // Lines outside the border groups a byte at a time; those inside one by one, each as the
  // first undrawn line of its group.
  Position plain = lines & ~_groupedLines;
  for (int byte = 0; plain != 0; ++byte, plain >>= 8) {
    if ((plain & 0xff) == 0) continue;
    const auto& row = _byteImages[byte][plain & 0xff];
    for (int g = 0; g < kImages; ++g) image[g] |= row[g];
  }
  for (Position grouped = lines & _groupedLines; grouped; grouped &= grouped - 1) {
    const int line = NormalLine(normal, std::countr_zero(grouped));
    normal |= Position{1} << line;
    for (int g = 0; g < kImages; ++g) image[g] |= _lineImages[line][g];
  }
  // Built in full before anything is written, so `after` may point to the same object as `images`.
  const Images result{normal | (lines & ~_groupedLines), image};
  if (after) *after = result;
  return CanonicalOf(result, symmetry);
}

// Works on the position as it stands, not normalised, so the answer is a line that can really be
// drawn. A drawn line without a group, or in a full group, gives -1.
int Geometry::Equivalent(Position position, int line) const {
  if (line < 0 || line >= _lineCount) return -1;
  if (!(position >> line & 1)) return line;
  if (_groupOf[line] < 0) return -1;
  for (int l : _borderGroups[_groupOf[line]])
    if (!(position >> l & 1)) return l;
  return -1;
}

void Geometry::VerticalSides(Position position, uint64_t& left, uint64_t& right) const {
  left = right = 0;
  for (int byte = _firstVerticalByte; byte < _bytes; ++byte) {
    const auto& sides = _verticalSides[byte - _firstVerticalByte][(position >> (8 * byte)) & 0xff];
    left |= sides[0];
    right |= sides[1];
  }
}

Position Geometry::ToRanks(Position lines) const {
  Position ranks = 0;
  for (int byte = 0; lines != 0; ++byte, lines >>= 8) ranks |= _rankImages[byte][lines & 0xff];
  return ranks;
}

// An empty set gives 64, above every real rank.
int Geometry::FirstRank(Position lines) const {
  int first = 64;
  for (; lines; lines &= lines - 1) first = std::min(first, int{_rankOf[std::countr_zero(lines)]});
  return first;
}

// Flipping both bits of a pair turns "second only" into "first only" and leaves the number of
// drawn lines unchanged; a zero place compares 0 with 0 and flips nothing.
Position Geometry::Normalise(Position position) const {
  if (!_onlyPairs) return NormaliseGroups(position);
  for (const auto& [first, both] : _pairBits) {
    // Only the second drawn: draw the first instead.
    position ^= (position & both) == (both ^ first) ? both : 0;
  }
  return position;
}

Geometry::Images Geometry::ImagesOf(Position position) const {
  Images images{Normalise(position), {}};
  for (int byte = 0; byte < _bytes; ++byte) {
    const auto& row = _byteImages[byte][(images.normal >> (8 * byte)) & 0xff];
    for (int g = 0; g < kImages; ++g) images.image[g] |= row[g];
  }
  return images;
}

// `canonical` must be one of the images, because the loop has no other end. Taking the first match
// agrees with the tie rule of CanonicalOf.
int Geometry::SymmetryOf(const Images& images, Position canonical) const {
  int g = 0;
  while (images.image[g] != canonical) ++g;
  return g;
}

// The line is replaced by its group's first undrawn one, so the result stays normalised and each
// image gains a single bit.
Geometry::Images Geometry::ImagesAfter(const Images& images, int line) const {
  line = NormalLine(images.normal, line);
  Images after{images.normal | Position{1} << line, {}};
  for (int g = 0; g < kImages; ++g) after.image[g] = images.image[g] | _lineImages[line][g];
  return after;
}

Position Geometry::CanonicalAfter(const Images& images, int line, int* symmetry) const {
  // Normalised, the line drawn is the first undrawn one of its border group; the symmetries map
  // the i-th line of a group to the i-th line of its image, so each image gains one bit.
  line = NormalLine(images.normal, line);
  const auto& bits = _lineImages[line];
  Position best = images.image[0] | bits[0];
  if (!symmetry) {
    for (int g = 1; g < kImages; ++g) best = std::min(best, images.image[g] | bits[g]);
    return best;
  }
  int bestSymmetry = 0;
  for (int g = 1; g < kImages; ++g) {
    const Position image = images.image[g] | bits[g];
    if (image < best) best = image, bestSymmetry = g;
  }
  *symmetry = bestSymmetry;
  return best;
}

Position Geometry::WithoutRedundant(Position open) const {
  if (!_onlyPairs) return WithoutRedundantInGroups(open);
  // Both open: the second is redundant.
  for (const auto& [first, both] : _pairBits) open ^= (open & both) == both ? both ^ first : 0;
  return open;
}

// A line outside the groups has an empty mask, and so returns itself, as does a line whose group
// is already full.
int Geometry::NormalLine(Position normal, int line) const {
  // A group lists its lines in index order, so its first undrawn line is the lowest.
  const Position undrawn = _groupLines[line] & ~normal;
  return undrawn ? std::countr_zero(undrawn) : line;
}

}  // namespace TsGame
