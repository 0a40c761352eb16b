#pragma once
// The base of every behaviour attached to a scene object. The core calls, in this order:
//   OnCreate  - the first time the object is active in the hierarchy (inside a scene build:
//               once the builder has returned, so fields set by the scene data are in place);
//   OnStart   - at the beginning of the first frame after OnCreate in which it is active;
//   OnFrame   - every frame while the object is active in the hierarchy, in creation order;
//   OnDestroy - when the object is really destroyed (end of frame or scene load), only if
//               OnCreate has run.
// An exception from any of these ends that call only: the core writes it to the debug log as
// an error and goes on with the next component. Main thread only.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace Platform {

class SceneObject;
class Application;

// Components that need others on their object declare
// `using Requires = Platform::Requires<Animator>;`; SceneObject::Add<T>() then adds the
// missing ones first.
template <class... T>
struct Requires {};

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Object() const { return *_object; }
  Application& App() const;

  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnDestroy() {}

  // Starts a timed sequence owned by this component. It runs at once up to its first wait,
  // then resumes in the frames its waits allow. It ends when it returns, when StopAllSequences
  // is called, or when this component's object is deactivated or destroyed. Starting one on an
  // object that is not active in the hierarchy raises std::logic_error.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  size_t RunningSequenceCount() const;

  bool Created() const { return _created; }
  bool Started() const { return _started; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* _object = nullptr;
  uint64_t _order = 0;  // creation order across the scene
  bool _created = false;
  bool _started = false;
  std::vector<Sequence::Handle> _sequences;
};

}  // namespace Platform
