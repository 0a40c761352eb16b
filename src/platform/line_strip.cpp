/*
 * Guards the strip's positions: a bad count or index throws before the vector is touched, so a
 * failed call leaves the strip as it was.
 */
#include "platform/line_strip.h"

#include <stdexcept>
#include <string>

namespace Platform {

void LineStrip::SetPositionCount(int count) {
  if (count < 0)
    throw std::out_of_range("count: must not be negative, was " + std::to_string(count));
  // A negative count must not get here, as the cast would turn it into a huge size.
  _positions.resize(static_cast<size_t>(count));
}

Vector3 LineStrip::GetPosition(int index) const {
  // An empty strip refuses index 0 too.
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("index: " + std::to_string(index) + " is outside 0.." +
                            std::to_string(PositionCount() - 1));
  return _positions[static_cast<size_t>(index)];
}

void LineStrip::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("index: " + std::to_string(index) + " is outside 0.." +
                            std::to_string(PositionCount() - 1));
  _positions[static_cast<size_t>(index)] = position;
}

}  // namespace Platform
