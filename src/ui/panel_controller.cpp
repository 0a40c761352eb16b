/*
 * Opens and hides pop-up panels by setting one animator flag, fetching the animator on first use
 * when OnCreate has not stored one.
 */
#include "ui/panel_controller.h"

#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

void PanelController::OnCreate() {
  _animator = Object().Find<Platform::Animator>();
}

Platform::Animator& PanelController::TakeAnimator() {
  if (!_animator) _animator = &Object().Get<Platform::Animator>();
  return *_animator;
}

void PanelController::ShowPanel() {
  // An active panel skips this step, so showing one that is still hiding only sets the flag back
  // to true.
  if (!Object().ActiveInHierarchy()) Object().SetActive(true);
  TakeAnimator().SetBool(kIsShown, true);
}

void PanelController::HidePanel() {
  TakeAnimator().SetBool(kIsShown, false);
}

void PanelController::Disable() {
  TakeAnimator();
  Object().SetActive(false);
}

bool PanelController::IsOpen() const {
  return Object().ActiveInHierarchy();
}

}  // namespace Corvanta::Tessellon
