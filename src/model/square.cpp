/*
 * Keeps a box's list of missing sides: drawing a line takes a side out, undrawing puts one back,
 * and the box is complete when the list is empty. The count is held beside the list, so both
 * change together in each edit. Sides are matched through Segment's equality, which ignores the
 * order of the dots.
 */
#include "model/square.h"

#include <algorithm>
#include <utility>

#include "common/errors.h"

namespace Corvanta::Tessellon::Model {

namespace {

// Runs while the members are being initialised, before the count is read from the stored list, so
// a rejected list leaves no box behind.
std::vector<Segment> CheckedSides(std::vector<Segment> segments) {
  if (segments.empty() || segments.size() > 4) {
    throw ArgumentError("Invalid number of segments.", "segments");
  }
  return segments;
}

const std::vector<Segment>& Required(const std::vector<Segment>* segments) {
  if (segments == nullptr) throw ArgumentNullError("segments");
  return *segments;
}

bool Holds(const std::vector<Segment>& segments, const Segment& segment) {
  return std::find(segments.begin(), segments.end(), segment) != segments.end();
}

}  // namespace

Square::Square(int32_t index, std::vector<Segment> segments)
    : _index(index),
      _segments(CheckedSides(std::move(segments))),
      _segmentsCount(static_cast<int32_t>(_segments.size())) {}

Square::Square(int32_t index, const std::vector<Segment>* segments)
    : Square(index, Required(segments)) {}

void Square::DrawSegment(const Segment& segment) {
  const auto found = std::find(_segments.begin(), _segments.end(), segment);
  // Erasing the end iterator would be undefined, and the count would drop below the list's length.
  if (found == _segments.end()) return;
  _segments.erase(found);
  --_segmentsCount;
}

void Square::UndrawSegment(const Segment& segment) {
  _segments.push_back(segment);
  ++_segmentsCount;
}

bool Square::Equals(const Square* other) const noexcept {
  if (other == nullptr) return false;
  if (other == this) return true;
  // With equal counts and no repeated side, checking inclusion one way is enough.
  if (_index != other->_index || _segmentsCount != other->_segmentsCount) return false;
  return std::all_of(_segments.begin(), _segments.end(),
                     [other](const Segment& side) { return Holds(other->_segments, side); });
}

int32_t Square::GetHashCode() const noexcept {
  // Wrap-around arithmetic, done unsigned and cast back.
  uint32_t sides = 0;
  // A sum ignores the order of the sides, as Equals does.
  for (const Segment& side : _segments) sides += static_cast<uint32_t>(side.GetHashCode());
  uint32_t hash = 17;
  // Index 2 with sides summing to 3: 17·31 + 2 = 529, then 529·31 + 3 = 16402.
  hash = hash * 31u + static_cast<uint32_t>(_index);
  hash = hash * 31u + sides;
  return static_cast<int32_t>(hash);
}

}  // namespace Corvanta::Tessellon::Model
