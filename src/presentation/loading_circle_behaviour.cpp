/*
 * Spins an element by reading its angle back from the transform cached at start, so no angle is
 * stored here.
 */
#include "presentation/loading_circle_behaviour.h"

#include <cmath>

#include "platform/application.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

void LoadingCircleBehaviour::OnStart() {
  _rectComponent = &Object().Get<Platform::RectTransform>();
}

void LoadingCircleBehaviour::OnFrame() {
  if (!_rectComponent) return;
  const float angle = _rectComponent->RotationZ() + _rotateSpeed * App().DeltaTime();
  // For example, 355 degrees plus a 10 degree step wraps to 5.
  _rectComponent->SetRotationZ(std::fmod(angle, 360.0f));
}

}  // namespace Corvanta::Tessellon
