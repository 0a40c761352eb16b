#pragma once
// A node of the scene tree: name, parent, ordered children, active flags, local position and
// scale, and the components attached to it. Objects are created by the Scene (at the root or
// below a parent) and owned by it; main thread only.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/ref.h"

namespace Platform {

class Scene;
class Application;

// Raised by the loud lookups (`Get`): names what was asked and where it was asked from.
class LookupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneObject final : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name, SceneObject* parent);
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // "/A/B/C" from the scene root: used in error texts and logs.
  std::string Path() const;

  Scene& OwnerScene() const { return _scene; }
  Application& App() const;

  // --- Hierarchy -----------------------------------------------------------------------
  SceneObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
  // The direct child of that name (the first one), or null. Objects being destroyed are skipped.
  SceneObject* Child(std::string_view name) const;
  // Silent lookup: "A/B" below this object, "/A/B" from the scene root; null when absent.
  SceneObject* Find(std::string_view path) const;
  // Loud lookup: as Find, but raises LookupError naming the path and this object's path.
  SceneObject& Get(std::string_view path) const;
  // Creates an active child at the end of the child list.
  SceneObject& CreateChild(std::string name);

  // --- Activation ----------------------------------------------------------------------
  bool ActiveSelf() const { return _activeSelf; }
  // Own flag and every ancestor's flag.
  bool ActiveInHierarchy() const;
  // Activating an object that becomes active in the hierarchy for the first time creates its
  // components (OnCreate) at once, outside a scene build.
  void SetActive(bool active);

  // --- Lifetime ------------------------------------------------------------------------
  // Marks the object and its subtree for destruction at the end of the frame. From now on it
  // is not found by lookups and its components get no further calls but OnDestroy.
  void Destroy();
  bool IsDestroyed() const { return _destroyed; }
  // The whole tree this object belongs to (its root) survives every later scene load.
  void KeepAcrossScenes();
  bool KeptAcrossScenes() const;

  // --- Transform (no rotation: the world is flat; interface rotation is RectTransform's) --
  Vector3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 p) { _localPosition = p; }
  Vector3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vector3 s) { _localScale = s; }
  // World position and scale: each ancestor scales the positions below it.
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Vector3 LossyScale() const;
  // A world point in this object's own space (what a child at that local position would be
  // at); an axis scaled to nothing gives 0.
  Vector3 InverseTransformPoint(Vector3 world) const;

  // --- Components ----------------------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Adds a component constructed from `args`. Its OnCreate runs at once when the object is
  // active in the hierarchy (after the builder returns, inside a scene build).
  template <class T, class... Args>
  T& Add(Args&&... args);

  // Silent typed lookup: the first component of type T (or derived), or null.
  template <class T>
  T* Find() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Loud typed lookup: raises LookupError naming the type and this object's path.
  template <class T>
  T& Get() const {
    if (T* t = Find<T>()) return *t;
    ThrowMissingComponent(typeid(T).name());
  }
  // The first T on this object, then on its descendants depth-first, or null.
  template <class T>
  T* FindInChildren() const;

 private:
  friend class Scene;
  template <class... T>
  void AddRequired(Requires<T...>*) {
    (((Find<T>() == nullptr) ? (void)Add<T>() : (void)0), ...);
  }
  Component& Attach(std::unique_ptr<Component> component);
  [[noreturn]] void ThrowMissingComponent(const char* typeName) const;

  Scene& _scene;
  std::string _name;
  SceneObject* _parent;
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vector3 _localPosition{};
  Vector3 _localScale{1, 1, 1};
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _keep = false;
};

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added to an object");
  if constexpr (requires { typename T::Requires; }) {
    AddRequired(static_cast<typename T::Requires*>(nullptr));
  }
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component));
  return ref;
}

template <class T>
T* SceneObject::FindInChildren() const {
  if (T* t = Find<T>()) return t;
  for (const auto& child : _children)
    if (!child->_destroyed)
      if (T* t = child->FindInChildren<T>()) return t;
  return nullptr;
}

}  // namespace Platform
