/*
 * Owns the tree of objects and drives their components through creation, start, frames, sequences
 * and destruction. Components are also held in one flat list in order of attachment, and the Run
 * methods work on a snapshot of it, since a callback may change the scene. Destroying an object
 * first only marks it; DestroyMarked later calls OnDestroy and frees the memory. Exceptions from
 * callbacks and sequences are logged, so one failing component does not stop the others.
 */
#include "platform/scene.h"

#include <algorithm>
#include <exception>

#include "platform/application.h"
#include "platform/type_name.h"

namespace Platform {

namespace {

// A wait is due from its frame on once the clock has reached its end; the margin absorbs the
// rounding of a fixed step summed many times (18 steps of 1/60 s make 0.3 s).
constexpr double kTimeMargin = 1e-6;

// An object marked as destroyed counts as dead at once, though its memory remains until
// DestroyMarked.
bool Live(const Component& c) {
  const SceneObject& o = c.Object();
  return !o.IsDestroyed() && o.ActiveInHierarchy();
}

}  // namespace

Scene::Scene(Application& app) : _app(app) {}

Scene::~Scene() {
  // Done here, while the scene's members still exist, because OnDestroy callbacks may use them.
  Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name), parent);
  // Taken before the pointer is moved away; it stays valid when the list grows, since only the
  // owning pointers move.
  SceneObject& ref = *object;
  (parent ? parent->_children : _roots).push_back(std::move(object));
  return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : _roots) {
    if (root->_destroyed || root->_name != first) continue;
    if (slash == std::string_view::npos) return root.get();
    // The first live root of that name decides: if the rest of the path is not below it, later
    // roots of the same name are not tried.
    return root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

SceneObject& Scene::Get(std::string_view path) const {
  if (SceneObject* found = Find(path)) return *found;
  throw LookupError("no scene object at \"" + std::string(path) + "\" (asked from the scene root)");
}

void Scene::VisitActive(const std::function<void(Component&)>& visit) const {
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    // An inactive object hides its whole subtree, even children that are active themselves.
    if (o._destroyed || !o._activeSelf) return;
    for (const auto& c : o._components) visit(*c);
    for (const auto& child : o._children) walk(*child);
  };
  for (const auto& root : _roots) walk(*root);
}

// --- Lifecycle ---------------------------------------------------------------------------

void Scene::BeginBuild() {
  ++_buildDepth;
}

void Scene::EndBuild() {
  // Builds nest, and only the outermost end creates components; an end without a begin is ignored.
  if (_buildDepth == 0 || --_buildDepth > 0) return;
  std::vector<Component*> pending;
  // Swapped out first, because an OnCreate may open another build and add to the pending list
  // during the loop.
  pending.swap(_pendingCreate);
  for (Component* c : pending)
    if (Live(*c)) CreateComponent(*c);
}

void Scene::OnAttached(Component& c) {
  c._order = _nextOrder++;
  _components.push_back(&c);
  if (!Live(c)) return;
  if (_buildDepth > 0)
    _pendingCreate.push_back(&c);
  else
    CreateComponent(c);
}

void Scene::OnActivated(SceneObject& object) {
  // Collected before any OnCreate runs, since a callback may change the tree being walked. A
  // component may already be pending from OnAttached; CreateComponent ignores the second turn.
  std::vector<Component*> found;
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    if (o._destroyed || !o._activeSelf) return;
    for (const auto& c : o._components)
      if (!c->_created) found.push_back(c.get());
    for (const auto& child : o._children) walk(*child);
  };
  walk(object);
  for (Component* c : found) {
    if (_buildDepth > 0)
      _pendingCreate.push_back(c);
    else if (Live(*c))
      CreateComponent(*c);
  }
}

void Scene::OnDeactivated(SceneObject& object) {
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    for (const auto& c : o._components) StopSequences(*c);
    for (const auto& child : o._children) walk(*child);
  };
  walk(object);
}

void Scene::CreateComponent(Component& c) {
  if (c._created) return;
  // Set before the call, so that neither a nested activation nor an exception makes OnCreate run
  // twice.
  c._created = true;
  try {
    c.OnCreate();
  } catch (const std::exception& e) {
    ReportError(c, "OnCreate", e);
  } catch (...) {
    ReportUnknownError(c, "OnCreate");
  }
}

std::vector<Component*> Scene::LiveComponents() const {
  std::vector<Component*> out;
  out.reserve(_components.size());
  for (Component* c : _components)
    if (c->_created && Live(*c)) out.push_back(c);
  return out;
}

void Scene::RunStarts() {
  for (Component* c : LiveComponents()) {
    // Checked again because an earlier OnStart in this loop may have deactivated or destroyed this
    // one's object.
    if (c->_started || !Live(*c)) continue;
    c->_started = true;
    try {
      c->OnStart();
    } catch (const std::exception& e) {
      ReportError(*c, "OnStart", e);
    } catch (...) {
      ReportUnknownError(*c, "OnStart");
    }
  }
}

void Scene::RunFrames() {
  for (Component* c : LiveComponents()) {
    // A component whose OnStart has not been called yet gets no frame; it waits for the next
    // RunStarts.
    if (!c->_started || !Live(*c)) continue;
    try {
      c->OnFrame();
    } catch (const std::exception& e) {
      ReportError(*c, "OnFrame", e);
    } catch (...) {
      ReportUnknownError(*c, "OnFrame");
    }
  }
}

void Scene::RunSequences() {
  const FrameClock& clock = _app.Clock();
  for (Component* c : LiveComponents()) {
    if (c->_sequences.empty()) continue;
    // A copy, since a resumed sequence may start or stop others on the same component; ones
    // started now wait for the next call.
    std::vector<Sequence::Handle> snapshot = c->_sequences;
    for (Sequence::Handle h : snapshot) {
      if (!Live(*c)) break;
      // Skip sequences ended meanwhile (by an earlier one of this frame).
      if (std::find(c->_sequences.begin(), c->_sequences.end(), h) == c->_sequences.end()) continue;
      const auto& p = h.promise();
      // Both the frame and the time must be reached. With the margin, a clock at 0.2999999
      // satisfies a wait until 0.3.
      if (clock.frame < p.resumeFrame || clock.time + kTimeMargin < p.resumeAt) continue;
      ResumeSequence(*c, h);
    }
  }
}

void Scene::ResumeSequence(Component& owner, Sequence::Handle h) {
  void* saved = _runningSequence;
  // Lets StopSequences recognise the sequence being executed; the former value is put back because
  // resumes can nest.
  _runningSequence = h.address();
  h.resume();
  _runningSequence = saved;

  auto stopped = std::find(_stoppedWhileRunning.begin(), _stoppedWhileRunning.end(), h.address());
  bool wasStopped = stopped != _stoppedWhileRunning.end();
  if (wasStopped) _stoppedWhileRunning.erase(stopped);

  // Copied out of the promise, which goes away with the coroutine when it is destroyed below.
  std::exception_ptr error = h.promise().error;
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      ReportError(owner, "a sequence", e);
    } catch (...) {
      ReportUnknownError(owner, "a sequence");
    }
  }
  if (wasStopped) {
    h.destroy();  // already taken off its owner's list
    return;
  }
  // A sequence that failed is finished like one that ran to its end, and leaves the owner's list
  // before its handle becomes invalid.
  if (h.done() || error) {
    auto& list = owner._sequences;
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
    h.destroy();
  }
}

void Scene::StopSequences(Component& owner) {
  std::vector<Sequence::Handle> list;
  // Emptying the owner's list first is what makes RunSequences skip these handles in its snapshot.
  list.swap(owner._sequences);
  for (Sequence::Handle h : list) {
    // A coroutine must not be destroyed while it executes, so the running one is only noted here
    // and ResumeSequence destroys it once control returns.
    if (h.address() == _runningSequence ||
        std::find(_stoppedWhileRunning.begin(), _stoppedWhileRunning.end(), h.address()) !=
            _stoppedWhileRunning.end()) {
      _stoppedWhileRunning.push_back(h.address());  // destroyed when it next waits
    } else {
      h.destroy();
    }
  }
}

// --- Destruction -------------------------------------------------------------------------

void Scene::DestroyTree(SceneObject& object) {
  for (const auto& c : object._components) {
    StopSequences(*c);
    // A component that never had OnCreate, such as one on an object never activated, gets no
    // OnDestroy either.
    if (!c->_created) continue;
    try {
      c->OnDestroy();
    } catch (const std::exception& e) {
      ReportError(*c, "OnDestroy", e);
    } catch (...) {
      ReportUnknownError(*c, "OnDestroy");
    }
  }
  for (const auto& child : object._children) DestroyTree(*child);
}

void Scene::DestroyMarked() {
  // OnDestroy may mark further objects: repeat until nothing is marked.
  while (_destroyPending) {
    // Cleared before the callbacks run, so that a mark made by one of them brings another pass.
    _destroyPending = false;
    std::vector<SceneObject*> marked;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
      if (o._destroyed) {
        // No need to look deeper: DestroyTree covers everything below a marked object.
        marked.push_back(&o);
        return;
      }
      for (const auto& child : o._children) collect(*child);
    };
    for (const auto& root : _roots) collect(*root);
    // All these callbacks run before anything is freed, so they can still reach the other doomed
    // objects.
    for (SceneObject* o : marked) DestroyTree(*o);

    std::vector<std::unique_ptr<SceneObject>> doomed;
    auto take = [&doomed](std::vector<std::unique_ptr<SceneObject>>& list) {
      // Stable, so the surviving siblings keep their order, on which Find and the walks depend.
      auto keep = std::stable_partition(list.begin(), list.end(),
                                        [](const auto& o) { return !o->_destroyed; });
      std::move(keep, list.end(), std::back_inserter(doomed));
      list.erase(keep, list.end());
    };
    for (SceneObject* o : marked) {
      if (o->_parent && o->_parent->_destroyed) continue;  // goes with its parent
      take(o->_parent ? o->_parent->_children : _roots);
    }
    // Forget the components that are about to die.
    std::vector<const Component*> dying;
    std::function<void(const SceneObject&)> list = [&](const SceneObject& o) {
      for (const auto& c : o._components) dying.push_back(c.get());
      for (const auto& child : o._children) list(*child);
    };
    for (const auto& o : doomed) list(*o);
    std::sort(dying.begin(), dying.end());
    auto isDying = [&dying](const Component* c) {
      return std::binary_search(dying.begin(), dying.end(), c);
    };
    // Both lists hold plain pointers and must let go of them before the objects are freed, or the
    // next loop would read freed memory.
    std::erase_if(_components, isDying);
    std::erase_if(_pendingCreate, isDying);
    doomed.clear();
  }
}

void Scene::Unload(int nextIndex) {
  // Only the flag of a root counts: a kept root survives with its whole tree, except for objects
  // already marked.
  for (const auto& root : _roots)
    if (!root->_keep) root->Destroy();
  DestroyMarked();
  _index = nextIndex;
}

void Scene::Clear() {
  // Unlike Unload, this takes the kept roots too.
  for (const auto& root : _roots) root->Destroy();
  DestroyMarked();
}

void Scene::ReportError(const Component& where, const char* phase, const std::exception& e) {
  // typeid on the reference names the component's actual class, not the base.
  _app.Log().Error(std::string(phase) + " of " + TypeName(typeid(where)) + " on \"" +
                   where.Object().Path() + "\" failed: " + e.what());
}

void Scene::ReportUnknownError(const Component& where, const char* phase) {
  _app.Log().Error(std::string(phase) + " of " + TypeName(typeid(where)) + " on \"" +
                   where.Object().Path() + "\" failed with an unknown error");
}

}  // namespace Platform
