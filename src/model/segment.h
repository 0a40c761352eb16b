#pragma once
#include <cstdint>
#include <iosfwd>

#include "model/segment_direction.h"

namespace Corvanta::Tessellon::Model {

// One line between two adjacent dots. A board always stores the smaller dot
// index as the start point; S and T are the column and row of the end point,
// which is how the native engine names a line. The default segment (all
// fields 0) fills the board's matrix cells that no line joins.
class Segment {
 public:
  constexpr Segment() = default;
  // Stores the values as given, unchecked.
  constexpr Segment(int32_t startPoint, int32_t endPoint, SegmentDirection direction, int32_t s,
                    int32_t t)
      : _startPoint(startPoint), _endPoint(endPoint), _direction(direction), _s(s), _t(t) {}

  constexpr int32_t StartPoint() const noexcept { return _startPoint; }
  constexpr int32_t EndPoint() const noexcept { return _endPoint; }
  constexpr SegmentDirection Direction() const noexcept { return _direction; }
  constexpr int32_t S() const noexcept { return _s; }
  constexpr int32_t T() const noexcept { return _t; }

  // Equal when both join the same two dots, in either order; direction, S and
  // T take no part. Every collection of segments in the model relies on this.
  bool Equals(const Segment& other) const noexcept;
  // StartPoint XOR EndPoint: the same for both orders, so equal segments agree.
  int32_t GetHashCode() const noexcept;

  bool operator==(const Segment& other) const noexcept { return Equals(other); }

 private:
  int32_t _startPoint = 0;
  int32_t _endPoint = 0;
  SegmentDirection _direction = SegmentDirection::Horizontal;
  int32_t _s = 0;
  int32_t _t = 0;
};

// "(start, end, direction, S, T)", for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Segment& segment);

}  // namespace Corvanta::Tessellon::Model
