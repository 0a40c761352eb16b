#pragma once
// The live scene tree: every object of the current scene plus the objects kept across scene
// loads. It runs the component lifecycle for the frame loop (Application) and answers lookups
// from the root. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_object.h"

namespace Platform {

class Application;

class Scene {
 public:
  explicit Scene(Application& app);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Application& App() const { return _app; }
  // Index of the scene last loaded; -1 before the first load.
  int Index() const { return _index; }

  // Creates an active object at the root (parent null) or as the last child of `parent`.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }

  // Silent lookup from the root: "/A/B" or "A/B" (the first root named A, its child B); null
  // when absent. Inactive objects are found; objects being destroyed are not.
  SceneObject* Find(std::string_view path) const;
  // Loud lookup: raises LookupError naming the path and "the scene root".
  SceneObject& Get(std::string_view path) const;

  // Every component of type T (or derived) on objects active in the hierarchy, in tree order.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    VisitActive([&out](Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
    });
    return out;
  }
  // Calls `visit` for each component on an object active in the hierarchy, in tree order.
  void VisitActive(const std::function<void(Component&)>& visit) const;

  // --- Used by the frame loop and the scene loader ----------------------------------------
  // While a build runs, OnCreate calls wait until EndBuild, then run in creation order.
  void BeginBuild();
  void EndBuild();
  void RunStarts();
  void RunFrames();
  void RunSequences();
  // Destroys the objects marked by Destroy (OnDestroy of their created components first).
  void DestroyMarked();
  // Destroys every root that is not kept across scenes, then sets the new index.
  void Unload(int nextIndex);
  // Destroys everything (application end).
  void Clear();

  // --- Used by SceneObject and Component ----------------------------------------------
  void OnActivated(SceneObject& object);
  void OnAttached(Component& component);
  void OnDeactivated(SceneObject& object);
  void OnDestroyRequested() { _destroyPending = true; }
  void ReportError(const Component& where, const char* phase, const std::exception& e);
  void ReportUnknownError(const Component& where, const char* phase);
  // Runs a sequence of `owner` up to its next wait; ends it when it returns or throws.
  void ResumeSequence(Component& owner, Sequence::Handle sequence);
  // Ends the sequences of `owner`; one running now ends when it next waits.
  void StopSequences(Component& owner);

 private:
  void CreateComponent(Component& c);
  void DestroyTree(SceneObject& object);
  std::vector<Component*> LiveComponents() const;

  Application& _app;
  int _index = -1;
  std::vector<std::unique_ptr<SceneObject>> _roots;
  std::vector<Component*> _components;  // every attached component, in creation order
  std::vector<Component*> _pendingCreate;
  int _buildDepth = 0;
  uint64_t _nextOrder = 1;
  bool _destroyPending = false;
  void* _runningSequence = nullptr;
  std::vector<void*> _stoppedWhileRunning;
};

}  // namespace Platform
