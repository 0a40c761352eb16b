/*
 * Translates SDL events, one per call of Map, into entries of the caller's InputFrame. Map only
 * appends or raises flags and resets nothing, so the events of one frame add up and the caller has
 * to start each frame with a fresh one. Pointer positions go through ToScreen, which uses the
 * sizes last given to SetGeometry, so that has to be called before events are mapped and again
 * when the window changes.
 */
#include "platform/sdl/input_mapping.h"

#include <SDL.h>

#include <algorithm>

namespace Platform::Sdl {

void InputMapping::SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // At least 1, because ToScreen divides by the window size.
  _windowWidth = std::max(windowWidth, 1);
  _windowHeight = std::max(windowHeight, 1);
  _pixelWidth = std::max(pixelWidth, 1);
  _pixelHeight = std::max(pixelHeight, 1);
}

Vector2 InputMapping::ToScreen(int x, int y) const {
  // An 800x600 window on a 1600x1200 surface has a scale of 2, so event position (0, 0) becomes
  // (1, 1199).
  const float sx = float(_pixelWidth) / _windowWidth, sy = float(_pixelHeight) / _windowHeight;
  // Pixel centres, y flipped: the platform's origin is the lower-left corner.
  return {(x + 0.5f) * sx, _pixelHeight - (y + 0.5f) * sy};
}

void InputMapping::Map(const SDL_Event& e, InputFrame& frame) const {
  using Kind = InputFrame::PointerEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      frame.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, 0,
                               ToScreen(e.button.x, e.button.y)});
      return;
    // Moves are passed on whether or not a button is held.
    case SDL_MOUSEMOTION:
      frame.pointer.push_back({Kind::Move, 0, ToScreen(e.motion.x, e.motion.y)});
      return;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_BACKSPACE) {
        ++frame.backspaces;  // held down, it keeps erasing
        return;
      }
      switch (key) {  // a held arrow keeps moving; the other keys go down once
        case SDLK_UP:
          frame.keys.push_back(Key::Up);
          return;
        case SDLK_DOWN:
          frame.keys.push_back(Key::Down);
          return;
        case SDLK_LEFT:
          frame.keys.push_back(Key::Left);
          return;
        case SDLK_RIGHT:
          frame.keys.push_back(Key::Right);
          return;
        default:
          break;
      }
      // Has to stay below Backspace and the arrows, which return earlier and so do repeat.
      if (e.key.repeat) return;  // a held key went down once
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER) frame.keys.push_back(Key::Enter);
      // While SDL's text input is on, the space bar also sends SDL_TEXTINPUT, so one press can
      // reach both keys and typedText.
      if (key == SDLK_SPACE) frame.keys.push_back(Key::Space);
      if (key == SDLK_TAB)
        frame.keys.push_back((e.key.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab);
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) frame.backKey = true;
      if (key == SDLK_F1 || key == SDLK_MENU || key == SDLK_APPLICATION) frame.menuKey = true;
      return;
    }
    case SDL_TEXTINPUT:
      // Appended, so several text events in a frame keep their order.
      frame.typedText += e.text.text;
      return;
    case SDL_QUIT:
      frame.closeRequested = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) frame.closeRequested = true;
      return;
    default:
      return;
  }
}

}  // namespace Platform::Sdl
