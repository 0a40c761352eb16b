/*
 * Intersects rays with spheres and boxes in world space, both placed by WorldCenter, which scales
 * the local offset but does not rotate it. Both tests return a distance clamped to 0 or more, or
 * nothing on a miss.
 */
#include "platform/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"

namespace Platform {

Vector3 Collider::WorldCenter() const {
  const SceneObject& o = Object();
  return o.Position() + Vector3::Scale(o.LossyScale(), _center);
}

// A ray that starts inside a shape hits it at distance 0.
std::optional<float> SphereCollider::Intersect(const Ray& ray) const {
  // The distances below hold only for a ray direction of unit length. For a centre 10 straight
  // ahead and a radius of 2, `along` is 10, `half` is 2 and the hit is at 8.
  Vector3 s = Object().LossyScale();
  float radius = _radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  Vector3 toCenter = WorldCenter() - ray.origin;
  float along = Vector3::Dot(toCenter, ray.direction);
  float distSq = Vector3::Dot(toCenter, toCenter) - along * along;
  float rSq = radius * radius;
  if (distSq > rSq) return std::nullopt;
  float half = std::sqrt(rSq - distSq);
  float enter = along - half, leave = along + half;
  if (leave < 0) return std::nullopt;
  return std::max(enter, 0.0f);
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
  Vector3 c = WorldCenter();
  Vector3 half = Vector3::Scale(Object().LossyScale(), _size) * 0.5f;
  // Each axis narrows the span from near to far in which the ray is inside the box. Starting near
  // at 0 gives 0 for an origin inside, and rejects a box behind the ray because far turns
  // negative.
  float near = 0, far = INFINITY;
  const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const float lo[3] = {c.x - std::fabs(half.x), c.y - std::fabs(half.y), c.z - std::fabs(half.z)};
  const float hi[3] = {c.x + std::fabs(half.x), c.y + std::fabs(half.y), c.z + std::fabs(half.z)};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, so it must already lie between
    // them; this also avoids dividing by zero.
    if (dir[i] == 0) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - origin[i]) / dir[i], t2 = (hi[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    near = std::max(near, t1);
    far = std::min(far, t2);
    if (near > far) return std::nullopt;
  }
  return near;
}

}  // namespace Platform
