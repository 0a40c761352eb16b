#pragma once
// Boolean parameters that drive tweens. Scene data defines each parameter and, per value, a
// tween: its length and what to call when it has finished (the panel's hide tween calls the
// panel's Disable). Setting a parameter to a value starts that value's tween from 0; the tween
// advances each frame while the object is active. Backends read the parameter and progress to
// draw the tween (e.g. a panel's scale and opacity).
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/component.h"

namespace Platform {

class Animator : public Component {
 public:
  struct Tween {
    float seconds = 0.25f;
    std::function<void()> onFinished;
  };
  struct Playing {
    std::string parameter;
    bool value = false;
    float progress = 0;  // 0 at the start, 1 at the end
  };

  // Declares a parameter with its initial value (no tween runs for it).
  void DefineBool(const std::string& name, bool initial = false);
  void SetTween(const std::string& name, bool value, Tween tween);
  bool HasParameter(const std::string& name) const { return _bools.contains(name); }
  // The value; an undeclared parameter reads false.
  bool GetBool(const std::string& name) const;
  // Sets the value and starts its tween, if one is defined. An undeclared parameter is
  // declared by the first set.
  void SetBool(const std::string& name, bool value);
  // The tween running now, if any.
  const std::optional<Playing>& Current() const { return _current; }

  void OnFrame() override;

 private:
  std::map<std::string, bool> _bools;
  std::map<std::pair<std::string, bool>, Tween> _tweens;
  std::optional<Playing> _current;
};

}  // namespace Platform
