#pragma once
// Pointer presses and typed text for the interface controls (buttons, toggles, input fields):
// part of the frame loop, kept apart from it.
#include "platform/input.h"
#include "platform/ref.h"
#include "platform/selectable.h"

namespace Platform {

class Scene;
class DebugLog;

// The topmost interactable control under `screen`, or null: the highest canvas sorting
// order wins, then the control later in tree order (drawn on top).
Selectable* ControlAt(const Scene& scene, Vector2 screen, int screenWidth, int screenHeight);

// One frame of the controls: a pointer that goes down marks the control under it; going up
// over that same control presses it. Typed text goes to the focused input field. An exception
// from a control's handlers is written to `log` as an error, like one from a component.
void RunInterfaceControls(Scene& scene, const Input& input, int screenWidth, int screenHeight,
                          Ref<Selectable>& pressed, DebugLog& log);

}  // namespace Platform
