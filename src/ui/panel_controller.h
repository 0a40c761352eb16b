#pragma once
// The base of every pop-up panel. Showing activates the panel's object and sets the animator's
// "IsShown" to true; hiding sets it to false and leaves the object active until Disable, which
// the panel's hide tween calls when it has finished (scene data). Scenes count a panel as open
// while its object is active, so a hiding panel is still open. Main thread only.
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon {

class PanelController : public Platform::Component {
 public:
  // Adding a panel to an object adds an animator when the object has none.
  using Requires = Platform::Requires<Platform::Animator>;

  // The animator parameter that drives the show and hide tweens.
  static constexpr const char* kIsShown = "IsShown";

  virtual void ShowPanel();
  virtual void HidePanel();
  virtual void Disable();

  // Whether the panel's object is active in the scene: shown, or hiding.
  bool IsOpen() const;

  void OnCreate() override;

 protected:
  // The animator held, taken from the object first when none is held.
  Platform::Animator& TakeAnimator();

 private:
  Platform::Ref<Platform::Animator> _animator;
};

// True when `panel` exists and is open.
inline bool IsOpen(const PanelController* panel) {
  return panel != nullptr && panel->IsOpen();
}

}  // namespace Corvanta::Tessellon
