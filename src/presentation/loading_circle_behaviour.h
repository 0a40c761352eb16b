#pragma once
// Turns an interface element continuously while its object is active, as the sign that
// something is loading: 400 degrees per second about z, counter-clockwise (one turn in 0.9
// seconds), resuming from the angle reached. Main thread only.
#include "platform/component.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon {

class LoadingCircleBehaviour : public Platform::Component {
 public:
  // It turns its own element: adding it to an object adds the interface transform if missing.
  using Requires = Platform::Requires<Platform::RectTransform>;

  static constexpr float kRotateSpeed = 400.0f;  // degrees per second

  float RotateSpeed() const { return _rotateSpeed; }

  // Takes the interface transform of its own object.
  void OnStart() override;
  // Turns by the speed times the seconds since the previous frame. The angle is kept within
  // one turn so that it stays precise however long the indicator runs.
  void OnFrame() override;

 private:
  Platform::Ref<Platform::RectTransform> _rectComponent;
  float _rotateSpeed = kRotateSpeed;
};

}  // namespace Corvanta::Tessellon
