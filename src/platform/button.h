#pragma once
// A push button: calls its click handlers, in the order added, when pressed.
#include <functional>
#include <vector>

#include "platform/selectable.h"

namespace Platform {

class Button : public Selectable {
 public:
  void AddClickListener(std::function<void()> handler) { _onClick.push_back(std::move(handler)); }
  void RemoveAllClickListeners() { _onClick.clear(); }
  // Runs the handlers (code and tests may click a control that is not interactable; the
  // pointer cannot).
  void Click();
  void Press() override { Click(); }
  // A button without handlers (a panel's backdrop) is no stop for the keyboard focus.
  bool AcceptsFocus() const override { return Selectable::AcceptsFocus() && !_onClick.empty(); }

 private:
  std::vector<std::function<void()>> _onClick;
};

}  // namespace Platform
