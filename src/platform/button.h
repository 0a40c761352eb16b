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
  // What an arrow key does while the button has the focus (see Selectable); none by default.
  void SetArrowHandler(std::function<Selectable*(Key)> handler) { _onArrow = std::move(handler); }
  Selectable* FocusAfterArrow(Key arrow) override { return _onArrow ? _onArrow(arrow) : nullptr; }

 private:
  std::vector<std::function<void()>> _onClick;
  std::function<Selectable*(Key)> _onArrow;
};

}  // namespace Platform
