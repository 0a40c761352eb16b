#pragma once
#include <cstdint>
#include <vector>

#include "model/segment.h"

namespace Corvanta::Tessellon::Model {

// One 1×1 box of the board: its number and the sides it still lacks.
// Not thread-safe: the board model lives on the main thread.
class Square {
 public:
  // A box numbered `index` lacking `segments`, kept in the order given. One
  // to four segments are accepted; none or more than four raise ArgumentError
  // "Invalid number of segments.".
  Square(int32_t index, std::vector<Segment> segments);
  // The same from a sequence that may be missing: nullptr raises
  // ArgumentNullError naming "segments".
  Square(int32_t index, const std::vector<Segment>* segments);

  int32_t Index() const noexcept { return _index; }
  const std::vector<Segment>& Segments() const noexcept { return _segments; }
  // How many sides the box still lacks; always the length of Segments().
  int32_t segmentsCount() const noexcept { return _segmentsCount; }
  // The box is complete.
  bool IsDrawn() const noexcept { return _segmentsCount == 0; }

  // Removes the first side equal to `segment` (same two dots, either order);
  // a segment that is not a missing side changes nothing.
  void DrawSegment(const Segment& segment);
  // Appends `segment` as a missing side, unchecked.
  void UndrawSegment(const Segment& segment);

  Square Clone() const { return *this; }

  // Same index and count, and every side of this box is among the other's.
  // No other box (nullptr) is unequal.
  bool Equals(const Square* other) const noexcept;
  // 16337 + 31·Index + Σ (StartPoint XOR EndPoint) over the missing sides,
  // wrapping on overflow: independent of order and orientation of the sides.
  int32_t GetHashCode() const noexcept;

  bool operator==(const Square& other) const noexcept { return Equals(&other); }

 private:
  int32_t _index;
  std::vector<Segment> _segments;
  int32_t _segmentsCount;
};

}  // namespace Corvanta::Tessellon::Model
