/*
 * Ties a component's timed sequences to its object and scene: the component holds the coroutine
 * handles, and the scene resumes and stops them.
 */
#include "platform/component.h"

#include <stdexcept>

#include "platform/application.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace Platform {

Component::~Component() {
  for (auto h : _sequences) h.destroy();
}

Application& Component::App() const {
  if (!_object) throw std::logic_error("a component reaches the application once it is attached");
  return _object->App();
}

void Component::StartSequence(Sequence sequence) {
  // Release hands over the coroutine frame, so from here each path must destroy the handle or
  // store it.
  Sequence::Handle h = sequence.Release();
  if (!h) throw std::invalid_argument("sequence: empty");
  if (!_object || _object->IsDestroyed() || !_object->ActiveInHierarchy()) {
    h.destroy();
    throw std::logic_error("cannot start a sequence on \"" +
                           (_object ? _object->Path() : std::string("?")) +
                           "\": the object is not active");
  }
  // The clock and the list entry are set before the first resume, since the sequence's code starts
  // running inside that call.
  h.promise().clock = &App().Clock();
  _sequences.push_back(h);
  _object->OwnerScene().ResumeSequence(*this, h);
}

void Component::StopAllSequences() {
  if (_object) _object->OwnerScene().StopSequences(*this);
}

size_t Component::RunningSequenceCount() const {
  return _sequences.size();
}

}  // namespace Platform
