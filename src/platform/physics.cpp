/*
 * Finds the closest hit by a linear scan over the scene's colliders, keeping the best one so far.
 */
#include "platform/physics.h"

#include "platform/collider.h"
#include "platform/scene.h"

namespace Platform {

std::optional<RaycastHit> Raycast(const Scene& scene, const Ray& ray, float maxDistance) {
  std::optional<RaycastHit> best;
  for (Collider* collider : scene.FindAll<Collider>()) {
    auto distance = collider->Intersect(ray);
    if (!distance || *distance > maxDistance) continue;
    // With hits at 5, 3 and 3 the second is kept: a tie never replaces it.
    if (best && *distance >= best->distance) continue;
    best = RaycastHit{&collider->Object(), collider, ray.origin + ray.direction * *distance,
                      *distance};
  }
  return best;
}

}  // namespace Platform
