#pragma once
// Shapes that rays can hit (see physics.h). Sizes are in the object's local units and follow
// its world scale; colliders on objects not active in the hierarchy are never hit.
#include <optional>

#include "platform/component.h"
#include "platform/math_types.h"

namespace Platform {

class Collider : public Component {
 public:
  // Distance along the ray to the first point of this shape, if the ray meets it.
  virtual std::optional<float> Intersect(const Ray& ray) const = 0;
  Vector3 Center() const { return _center; }
  void SetCenter(Vector3 localOffset) { _center = localOffset; }

 protected:
  Vector3 WorldCenter() const;

 private:
  Vector3 _center{};
};

// A sphere; with a non-uniform scale the largest axis scales the radius.
class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}
  float Radius() const { return _radius; }
  void SetRadius(float r) { _radius = r; }
  std::optional<float> Intersect(const Ray& ray) const override;

 private:
  float _radius;
};

// An axis-aligned box.
class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vector3 size = {1, 1, 1}) : _size(size) {}
  Vector3 Size() const { return _size; }
  void SetSize(Vector3 s) { _size = s; }
  std::optional<float> Intersect(const Ray& ray) const override;

 private:
  Vector3 _size;
};

}  // namespace Platform
