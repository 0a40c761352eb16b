/*
 * Resolves paths, activation, destruction and world transforms for one node of the scene tree by
 * walking its parent and child links. Nothing derived is cached, so a change to an ancestor shows
 * in the next call. State changes are made here first and then reported to the scene, which runs
 * the component callbacks and later frees objects that are only marked here.
 */
#include "platform/scene_object.h"

#include "platform/application.h"
#include "platform/scene.h"
#include "platform/type_name.h"

namespace Platform {

namespace {

// Splits "A/B/C" into its names; an empty name (as in "A//B" or "A/") makes the path invalid.
bool SplitPath(std::string_view path, std::vector<std::string_view>& names) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    // Without a further slash the count is huge and substr clamps it to the end: "A/B" gives "A"
    // from 0, then "B" from 2.
    std::string_view name = path.substr(start, slash - start);
    if (name.empty()) return false;
    names.push_back(name);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

SceneObject::SceneObject(Scene& scene, std::string name, SceneObject* parent)
    : _scene(scene), _name(std::move(name)), _parent(parent) {}

SceneObject::~SceneObject() = default;

Application& SceneObject::App() const {
  return _scene.App();
}

std::string SceneObject::Path() const {
  return (_parent ? _parent->Path() : std::string()) + "/" + _name;
}

SceneObject* SceneObject::Child(std::string_view name) const {
  for (const auto& child : _children)
    if (!child->_destroyed && child->_name == name) return child.get();
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') return _scene.Find(path);
  std::vector<std::string_view> names;
  if (!SplitPath(path, names)) return nullptr;
  const SceneObject* at = this;
  for (std::string_view name : names) {
    at = at->Child(name);
    if (!at) return nullptr;
  }
  return const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::Get(std::string_view path) const {
  if (SceneObject* found = Find(path)) return *found;
  // The lookup has already failed, so this call is made for its error, which names the scene root
  // instead of this object.
  if (!path.empty() && path.front() == '/') return _scene.Get(path);
  throw LookupError("no scene object at \"" + std::string(path) + "\" below \"" + Path() + "\"");
}

SceneObject& SceneObject::CreateChild(std::string name) {
  return _scene.CreateObject(std::move(name), this);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* at = this; at; at = at->_parent)
    if (!at->_activeSelf) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active == _activeSelf) return;
  // Compared before and after the flag changes: below an inactive parent both are false, so the
  // scene hears nothing.
  bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  bool isActive = ActiveInHierarchy();
  if (!wasActive && isActive) _scene.OnActivated(*this);
  if (wasActive && !isActive) _scene.OnDeactivated(*this);
}

void SceneObject::Destroy() {
  // Ends repeated calls early, including for a child destroyed before its parent.
  if (_destroyed) return;
  _destroyed = true;
  for (const auto& c : _components) _scene.StopSequences(*c);
  for (const auto& child : _children) child->Destroy();
  _scene.OnDestroyRequested();
}

void SceneObject::KeepAcrossScenes() {
  SceneObject* root = this;
  while (root->_parent) root = root->_parent;
  // The flag lives on the root alone, because scenes are unloaded by whole roots.
  root->_keep = true;
}

bool SceneObject::KeptAcrossScenes() const {
  const SceneObject* root = this;
  while (root->_parent) root = root->_parent;
  return root->_keep;
}

Vector3 SceneObject::Position() const {
  if (!_parent) return _localPosition;
  // With the parent at x 10 and scale 2, a local x of 3 gives 16.
  return _parent->Position() + Vector3::Scale(_parent->LossyScale(), _localPosition);
}

void SceneObject::SetPosition(Vector3 world) {
  if (!_parent) {
    _localPosition = world;
    return;
  }
  Vector3 offset = world - _parent->Position();
  Vector3 scale = _parent->LossyScale();
  // A zero scale cannot be inverted; the local 0 puts the object at its parent's coordinate on
  // that axis.
  auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  _localPosition = {divide(offset.x, scale.x), divide(offset.y, scale.y),
                    divide(offset.z, scale.z)};
}

Vector3 SceneObject::InverseTransformPoint(Vector3 world) const {
  // Uses this object's own position and scale, where SetPosition uses the parent's.
  const Vector3 offset = world - Position();
  const Vector3 scale = LossyScale();
  auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {divide(offset.x, scale.x), divide(offset.y, scale.y), divide(offset.z, scale.z)};
}

Vector3 SceneObject::LossyScale() const {
  if (!_parent) return _localScale;
  return Vector3::Scale(_parent->LossyScale(), _localScale);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Must precede OnAttached, which may run OnCreate at once, and that may use the owner. The
  // reference survives the move, since only ownership changes hands.
  c._object = this;
  _components.push_back(std::move(component));
  _scene.OnAttached(c);
  return c;
}

void SceneObject::ThrowMissingComponent(const char* typeName) const {
  throw LookupError("no component " + TypeName(typeName) + " on \"" + Path() + "\"");
}

}  // namespace Platform
