#pragma once
// Ray picking against the colliders of the scene.
#include <optional>

#include "platform/math_types.h"

namespace Platform {

class Scene;
class SceneObject;
class Collider;

struct RaycastHit {
  SceneObject* object = nullptr;
  Collider* collider = nullptr;
  Vector3 point;
  float distance = 0;
};

// The nearest collider on an active object that `ray` meets within `maxDistance`, if any.
// Equal distances go to the collider first in tree order.
std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance);

}  // namespace Platform
