#pragma once
// Keyboard focus over the interface controls, for any scene: Tab and Shift+Tab move the focus
// over the controls a pointer could press now, in reading order (top to bottom, then left to
// right), wrapping around; a text field reached so takes the typed text. Enter or Space
// presses the focused control (Space is typed in a field). A control counts when
// it is interactable, on an active object, accepts the focus and is the topmost control at
// its own centre, so an open panel keeps the focus among its own controls. The pointer going
// down drops the focus, and so do the arrow keys (left to the scene: the board's cursor) unless
// the focused control uses them (Selectable::FocusAfterArrow); so does a control that stops
// counting. Part of the frame loop, after the pointer's presses.
#include <vector>

#include "platform/input.h"
#include "platform/ref.h"
#include "platform/selectable.h"

namespace Platform {

class Scene;
class DebugLog;

// The controls Tab moves over, in their order.
std::vector<Selectable*> FocusOrder(const Scene& scene, int screenWidth, int screenHeight);

// Moves the focus to `control` (null: nowhere), marking the controls that lose and take it.
void SetKeyFocus(Ref<Selectable>& focused, Selectable* control);

// One frame of the keyboard focus; `focused` is kept between frames. The keys it uses are
// consumed from `input`. An exception from a press is written to `log` as an error.
void RunKeyFocus(Scene& scene, Input& input, int screenWidth, int screenHeight,
                 Ref<Selectable>& focused, DebugLog& log);

}  // namespace Platform
