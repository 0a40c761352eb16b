/*
 * Keeps track of which control holds the keyboard focus and turns key presses into actions on it.
 * Each frame RunKeyFocus takes the control remembered in `focused`, lets the pointer, the arrows
 * and then Tab change it, stores the result through SetKeyFocus, and only then handles Enter and
 * Space. Counts is the one test of whether a control may hold the focus, and FocusOrder rebuilds
 * the Tab order with it at each Tab, so no list has to be kept up to date.
 */
#include "platform/key_focus.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/debug_log.h"
#include "platform/input_field.h"
#include "platform/interface_controls.h"
#include "platform/scene.h"

namespace Platform {

namespace {

struct Stop {
  Selectable* control;
  long row;  // top edge, downwards, in steps of a few pixels: one row of a layout
  float left;
  size_t tree;  // tree order breaks the remaining ties
};

// Writes `area` only when the control counts; it may be null. The cheap state checks come before
// the hit test.
bool Counts(const Scene& scene, Selectable& control, int width, int height, Rect* area) {
  if (!control.Interactable() || !control.AcceptsFocus() || !control.Object().ActiveInHierarchy())
    return false;
  const auto* rect = control.Object().Find<RectTransform>();
  if (!rect) return false;
  const auto screen = rect->ScreenRect(width, height);
  if (!screen || screen->width <= 0 || screen->height <= 0) return false;
  const Vector2 centre{screen->x + screen->width / 2, screen->y + screen->height / 2};
  if (centre.x < 0 || centre.y < 0 || centre.x > width || centre.y > height) return false;
  // Hit-testing the centre rejects a control covered there by another, since ControlAt then
  // returns the other one.
  if (ControlAt(scene, centre, width, height) != &control) return false;
  if (area) *area = *screen;
  return true;
}

}  // namespace

void SetKeyFocus(Ref<Selectable>& focused, Selectable* control) {
  // Skipping the case `old == control` keeps a control that holds its focus from being unmarked
  // and marked again each frame.
  if (Selectable* old = focused.Get(); old && old != control) old->SetKeyFocused(false);
  focused = control;
  if (control) control->SetKeyFocused(true);
}

std::vector<Selectable*> FocusOrder(const Scene& scene, int screenWidth, int screenHeight) {
  constexpr float kRowStep = 8;  // pixels: tops closer than this are one row
  std::vector<Stop> stops;
  for (Selectable* control : scene.FindAll<Selectable>()) {
    Rect area{};
    if (!Counts(scene, *control, screenWidth, screenHeight, &area)) continue;
    // With a height of 600, an area at y 480 and 40 high has its top at 600 - 520 = 80, so row 10;
    // a top of 83 gives 10.375, also row 10.
    const float top = static_cast<float>(screenHeight) - (area.y + area.height);  // origin low
    stops.push_back({control, std::lround(top / kRowStep), area.x, stops.size()});
  }
  // Comparing whole rows rather than testing for near-equal tops keeps the ordering transitive, as
  // std::sort requires. `tree` is unique, so the result is fully determined.
  std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.left != b.left) return a.left < b.left;
    return a.tree < b.tree;
  });
  std::vector<Selectable*> order;
  order.reserve(stops.size());
  for (const Stop& s : stops) order.push_back(s.control);
  return order;
}

void RunKeyFocus(Scene& scene, Input& input, int screenWidth, int screenHeight,
                 Ref<Selectable>& focused, DebugLog& log) {
  Selectable* current = focused.Get();
  if (current && !Counts(scene, *current, screenWidth, screenHeight, nullptr)) current = nullptr;
  if (input.PointerWentDown()) current = nullptr;
  // An arrow with no usable target clears the focus and stays unconsumed. A control that returns
  // itself uses the key and keeps the focus.
  for (const Key arrow : {Key::Up, Key::Down, Key::Left, Key::Right}) {
    if (!input.KeyWentDown(arrow)) continue;
    Selectable* next = current ? current->FocusAfterArrow(arrow) : nullptr;
    if (next && next != current && !Counts(scene, *next, screenWidth, screenHeight, nullptr))
      next = nullptr;
    if (next) input.ConsumeKey(arrow);
    current = next;
  }

  const bool forward = input.KeyWentDown(Key::Tab), backward = input.KeyWentDown(Key::BackTab);
  if (forward || backward) {
    input.ConsumeKey(Key::Tab);
    input.ConsumeKey(Key::BackTab);
    const std::vector<Selectable*> order = FocusOrder(scene, screenWidth, screenHeight);
    if (!order.empty()) {
      auto at = std::find(order.begin(), order.end(), current);
      const long n = static_cast<long>(order.size());
      long index;
      // Without a current stop, Tab enters at the first control and BackTab at the last. Adding n
      // avoids a negative remainder: with n = 3, BackTab from 0 gives (0 - 1 + 3) % 3 = 2.
      if (at == order.end())
        index = forward ? 0 : n - 1;
      else
        index = ((at - order.begin()) + (forward ? 1 : -1) + n) % n;
      current = order[static_cast<size_t>(index)];
      // Typing follows the focus: a field reached with Tab takes the typed text, and leaving
      // the fields for another control stops the typing.
      auto* field = dynamic_cast<InputField*>(current);
      for (InputField* other : scene.FindAll<InputField>())
        if (other != field) other->SetFocused(false);
      if (field) field->SetFocused(true);
    }
  }
  SetKeyFocus(focused, current);
  if (!current) return;

  // Enter presses the focused control; Space too, except in a text field, where it is typed.
  const bool textField = dynamic_cast<InputField*>(current) != nullptr;
  const bool enter = input.KeyWentDown(Key::Enter);
  const bool space = !textField && input.KeyWentDown(Key::Space);
  if (!enter && !space) return;
  // Consumed before the press, so the keys stay used even if Press throws.
  input.ConsumeKey(Key::Enter);
  if (!textField) input.ConsumeKey(Key::Space);
  if (textField)
    for (InputField* field : scene.FindAll<InputField>())
      if (field != current) field->SetFocused(false);
  try {
    current->Press();
  } catch (const std::exception& e) {
    log.Error("a press of \"" + current->Object().Path() + "\" failed: " + e.what());
  }
}

}  // namespace Platform
