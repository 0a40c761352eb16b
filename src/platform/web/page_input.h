#pragma once
// The page's keyboard and pointer events to the platform's raw input, with no browser in sight so
// that the mapping is checked on its own. Keys come as the KeyboardEvent's `key` value: Escape is
// the back key, F1 and the context-menu key the menu key, the arrows, Enter, Space, Tab and
// Shift+Tab are the navigation keys, Backspace erases, and a key that types one character types it
// (Space types a space too, as on the desktop). Positions come in CSS pixels from the canvas's
// top-left corner and become screen pixels (device pixels, origin at the lower left).
#include <string_view>

#include "platform/backend.h"
#include "platform/input.h"

namespace Platform::Web {

struct KeyPress {
  std::string_view key;  // KeyboardEvent.key
  bool shift = false;
  bool repeat = false;    // held down
  bool shortcut = false;  // Control, Alt or Meta held: the browser's, never typed text
};

// Adds what the press means to `frame`; returns whether it meant anything to the game, so that
// the page keeps the browser's own action (F1's help, Tab leaving the canvas) for the others.
bool MapKey(const KeyPress& press, InputFrame& frame);

// The canvas's drawing size in device pixels for its CSS size and the device pixel ratio:
// rounded to whole pixels, at least 1x1 (a ratio that is not a positive number counts as 1).
ScreenSize DeviceSize(double cssWidth, double cssHeight, double pixelRatio);

// A pointer position on the canvas (CSS pixels, top-left origin) in screen pixels of a screen
// `screen` drawn on a canvas of `cssWidth` x `cssHeight` CSS pixels.
Vector2 ToScreen(double cssX, double cssY, double cssWidth, double cssHeight, ScreenSize screen);

}  // namespace Platform::Web

namespace Platform::Web {

// The first language of the browser's list ("fr-CA,en-GB,en", navigator.languages joined by
// commas) that the platform knows; Unknown when none is.
SystemLanguage FirstKnownLanguage(std::string_view languages);

}  // namespace Platform::Web
