/*
 * Stores the points of a line strip with checked access, and converts them and the widths to world
 * terms when the strip follows its object.
 */
#include "platform/line_strip.h"

#include "platform/scene_object.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Platform {

void LineStrip::SetPositionCount(int count) {
  if (count < 0)
    throw std::out_of_range("count: must not be negative, was " + std::to_string(count));
  // Shrinking and growing again does not bring old points back: the new ones are
  // value-initialised.
  _positions.resize(static_cast<size_t>(count));
}

Vector3 LineStrip::GetPosition(int index) const {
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

Vector3 LineStrip::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  if (_useWorldSpace) return p;
  // Scale first, then offset: an object at x 10 with scale 2 puts local x 1 at 12. No rotation is
  // applied.
  return Object().Position() + Vector3::Scale(Object().LossyScale(), p);
}

float LineStrip::WidthScale() const {
  // The absolute value keeps widths positive on a mirrored object: scale -2 gives 2.
  return _useWorldSpace ? 1.0f : std::fabs(Object().LossyScale().x);
}

}  // namespace Platform
