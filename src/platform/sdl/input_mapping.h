#pragma once
// SDL events to the platform's raw input: the left mouse button is the primary pointer,
// Escape the back key, F1 and the Menu key the menu key, typed text and Backspace feed the
// focused input field; the arrows, Enter (and the keypad's), Space, Tab and Shift+Tab are the
// navigation keys. Positions become screen pixels with the origin at the lower left.
#include "platform/input.h"

union SDL_Event;

namespace Platform::Sdl {

class InputMapping {
 public:
  // Window size in SDL's event coordinates and the size of the drawing surface in pixels;
  // they differ on high-density displays.
  void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // Adds what the event means to `frame`; events of no meaning to the game are ignored.
  void Map(const SDL_Event& event, InputFrame& frame) const;
  Vector2 ToScreen(int x, int y) const;

 private:
  int _windowWidth = 1, _windowHeight = 1, _pixelWidth = 1, _pixelHeight = 1;
};

}  // namespace Platform::Sdl
