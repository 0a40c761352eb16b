/*
 * Compares, hashes and prints the lines between two dots, treating the two end points as an
 * unordered pair.
 */
#include "model/segment.h"

#include <ostream>

namespace Corvanta::Tessellon::Model {

bool Segment::Equals(const Segment& other) const noexcept {
  return (_startPoint == other._startPoint && _endPoint == other._endPoint) ||
         (_startPoint == other._endPoint && _endPoint == other._startPoint);
}

int32_t Segment::GetHashCode() const noexcept {
  // Dots 3 and 8 give 11 in either order. Different lines may collide: 1 and 10 also give 11, so
  // Equals must decide.
  return _startPoint ^ _endPoint;
}

std::ostream& operator<<(std::ostream& out, const Segment& segment) {
  // The "?" covers a number cast to the enum that matches no named direction.
  const char* direction = segment.Direction() == SegmentDirection::Horizontal ? "Horizontal"
                          : segment.Direction() == SegmentDirection::Vertical ? "Vertical"
                          : segment.Direction() == SegmentDirection::Invalid  ? "Invalid"
                                                                              : "?";
  return out << '(' << segment.StartPoint() << ", " << segment.EndPoint() << ", " << direction
             << ", " << segment.S() << ", " << segment.T() << ')';
}

}  // namespace Corvanta::Tessellon::Model
