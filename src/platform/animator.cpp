/*
 * Plays at most one tween at a time: SetBool starts the one defined for the new value, and OnFrame
 * advances it and calls its finish handler once, since a tween that has reached 1 is no longer
 * stepped.
 */
#include "platform/animator.h"

#include "platform/application.h"

namespace Platform {

void Animator::DefineBool(const std::string& name, bool initial) {
  _bools[name] = initial;
}

void Animator::SetTween(const std::string& name, bool value, Tween tween) {
  _bools.try_emplace(name, false);
  _tweens[{name, value}] = std::move(tween);
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
  _bools[name] = value;
  // Without a tween for the new value, a running tween of this parameter is dropped, but one of
  // another parameter carries on.
  if (_tweens.contains({name, value}))
    _current = Playing{name, value, 0};
  else if (_current && _current->parameter == name)
    _current.reset();
}

void Animator::OnFrame() {
  if (!_current || _current->progress >= 1) return;
  const Tween& tween = _tweens.at({_current->parameter, _current->value});
  // A 0.05 second frame moves a 0.25 second tween by 0.2; a zero length finishes in one frame.
  float step = tween.seconds > 0 ? App().DeltaTime() / tween.seconds : 1;
  _current->progress = std::min(1.0f, _current->progress + step);
  if (_current->progress >= 1 && tween.onFinished) {
    auto finished = tween.onFinished;  // may change this animator's tweens
    finished();
  }
}

}  // namespace Platform
