/*
 * Turns the frame's pointer and typing input into presses and edits of the scene's controls. Going
 * down hit-tests the scene and stores the result in `pressed`, which the caller keeps between
 * frames; going up clears it and tests again before pressing. The down step runs before the up
 * step, so both can happen in one frame. Typed text goes last, to a field focused by then.
 */
#include "platform/interface_controls.h"

#include <exception>

#include "platform/canvas.h"
#include "platform/debug_log.h"
#include "platform/input_field.h"
#include "platform/scene.h"

namespace Platform {

namespace {

// The nearest canvas on the way up decides, so a nested canvas overrides those above it; without
// one the order is 0.
int CanvasOrder(const SceneObject& object) {
  for (const SceneObject* at = &object; at; at = at->Parent())
    if (const auto* canvas = at->Find<Canvas>()) return canvas->SortingOrder();
  return 0;
}

void UnfocusFields(const Scene& scene, const InputField* except) {
  for (InputField* field : scene.FindAll<InputField>())
    if (field != except) field->SetFocused(false);
}

}  // namespace

Selectable* ControlAt(const Scene& scene, Vector2 screen, int screenWidth, int screenHeight) {
  Selectable* best = nullptr;
  int bestOrder = 0;
  for (Selectable* control : scene.FindAll<Selectable>()) {
    if (!control->Interactable()) continue;
    const auto* rect = control->Object().Find<RectTransform>();
    if (!rect) continue;
    auto area = rect->ScreenRect(screenWidth, screenHeight);
    if (!area || !area->Contains(screen)) continue;
    int order = CanvasOrder(control->Object());
    // Equality lets the later control win: with orders 0, 1, 1 the third is returned. `!best`
    // admits a first control of negative order.
    if (!best || order >= bestOrder) {
      best = control;
      bestOrder = order;
    }
  }
  return best;
}

void RunInterfaceControls(Scene& scene, const Input& input, int screenWidth, int screenHeight,
                          Ref<Selectable>& pressed, DebugLog& log) {
  if (input.PointerWentDown()) {
    if (Selectable* old = pressed.Get()) old->SetPressed(false);
    Selectable* hit = ControlAt(scene, input.PointerPosition(), screenWidth, screenHeight);
    pressed = hit;
    if (hit) hit->SetPressed(true);
    // A press on empty space ends the typing too, since the cast of a null hit is null.
    if (!dynamic_cast<InputField*>(hit)) UnfocusFields(scene, nullptr);
  }
  if (input.PointerWentUp()) {
    Selectable* control = pressed.Get();
    // Cleared before the handlers run, so none of them sees the finished press as still held.
    pressed = nullptr;
    if (control) {
      control->SetPressed(false);
      if (control->Interactable() && control->Object().ActiveInHierarchy() &&
          ControlAt(scene, input.PointerPosition(), screenWidth, screenHeight) == control) {
        if (auto* field = dynamic_cast<InputField*>(control)) UnfocusFields(scene, field);
        try {
          control->Press();
        } catch (const std::exception& e) {
          log.Error("a press of \"" + control->Object().Path() + "\" failed: " + e.what());
        }
      }
    }
  }
  if (!input.TypedText().empty() || input.Backspaces() > 0) {
    for (InputField* field : scene.FindAll<InputField>())
      if (field->IsFocused()) {
        field->Type(input.TypedText(), input.Backspaces());
        break;
      }
  }
}

}  // namespace Platform
