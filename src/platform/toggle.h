#pragma once
// An on/off switch. A change of state notifies the value-changed handlers with the new state;
// setting the state it already has notifies nothing.
#include <functional>
#include <vector>

#include "platform/selectable.h"

namespace Platform {

class Toggle : public Selectable {
 public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { _isOn = on; }
  void AddValueChangedListener(std::function<void(bool)> handler) {
    _onValueChanged.push_back(std::move(handler));
  }
  void RemoveAllValueChangedListeners() { _onValueChanged.clear(); }
  // A press flips the state.
  void Press() override { SetIsOn(!_isOn); }

 private:
  bool _isOn = false;
  std::vector<std::function<void(bool)>> _onValueChanged;
};

}  // namespace Platform
