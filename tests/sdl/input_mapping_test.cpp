/*
 * Checks how SDL events become the input of one frame. Small helpers build the events by hand,
 * InputMapping::Map adds each to an InputFrame, and the tests compare the frame's fields. Keys and
 * text need no preparation here, whereas the pointer tests first call SetGeometry, because
 * positions depend on the window's size and its size in pixels.
 */
#include "platform/sdl/input_mapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Platform::Sdl {
namespace {

using Kind = InputFrame::PointerEvent::Kind;

// SDL_Event is a union, so the position must go into the member that belongs to the type: motion
// for a move, button for a press or release. For a move the button argument is not used.
SDL_Event Mouse(uint32_t type, uint8_t button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and the last byte is never written, so the text stays terminated.
  // Anything longer than the buffer is cut by bytes, which may split a UTF-8 character.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

struct KeyCase {
  const char* name;
  SDL_Event event;
  bool back, menu;
  int backspaces;
  bool close;
};

class KeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesTheGameItsKeys) {
  InputMapping mapping;
  InputFrame frame;
  mapping.Map(GetParam().event, frame);
  EXPECT_EQ(frame.backKey, GetParam().back);
  EXPECT_EQ(frame.menuKey, GetParam().menu);
  EXPECT_EQ(frame.backspaces, GetParam().backspaces);
  EXPECT_EQ(frame.closeRequested, GetParam().close);
  EXPECT_TRUE(frame.pointer.empty());
}

SDL_Event Quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return e;
}

// Repeated key events, sent while a key is held, are dropped for Escape but counted for Backspace.
// One held Escape thus goes back a single step, while a held Backspace goes on erasing.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    ::testing::Values(
        KeyCase{"EscapeIsBack", Key(SDLK_ESCAPE), true, false, 0, false},
        KeyCase{"HeldEscapeGoesDownOnce", Key(SDLK_ESCAPE, true), false, false, 0, false},
        KeyCase{"F1IsMenu", Key(SDLK_F1), false, true, 0, false},
        KeyCase{"MenuKeyIsMenu", Key(SDLK_MENU), false, true, 0, false},
        KeyCase{"ApplicationKeyIsMenu", Key(SDLK_APPLICATION), false, true, 0, false},
        KeyCase{"BackspaceErases", Key(SDLK_BACKSPACE), false, false, 1, false},
        KeyCase{"HeldBackspaceKeepsErasing", Key(SDLK_BACKSPACE, true), false, false, 1, false},
        KeyCase{"OtherKeysMeanNothing", Key(SDLK_a), false, false, 0, false},
        KeyCase{"ClosingTheWindowQuits", Quit(), false, false, 0, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

struct NavigationCase {
  const char* name;
  SDL_Event event;
  std::vector<Platform::Key> keys;
};

class NavigationMapping : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationMapping, GivesTheNavigationKeys) {
  InputMapping mapping;
  InputFrame frame;
  mapping.Map(GetParam().event, frame);
  // The whole list is compared, so an extra key fails the test as much as a missing one.
  EXPECT_EQ(frame.keys, GetParam().keys);
  EXPECT_FALSE(frame.backKey || frame.menuKey);
}

// The modifier travels inside the key event itself; it alone makes the difference between Tab and
// BackTab.
SDL_Event Shifted(SDL_Keycode key) {
  SDL_Event e = Key(key);
  e.key.keysym.mod = KMOD_LSHIFT;
  return e;
}

// Arrows act again on each repeat, but Enter and Tab do not. An empty list means that the event
// adds no navigation key.
INSTANTIATE_TEST_SUITE_P(
    Keys, NavigationMapping,
    ::testing::Values(NavigationCase{"Up", Key(SDLK_UP), {Platform::Key::Up}},
                      NavigationCase{"Down", Key(SDLK_DOWN), {Platform::Key::Down}},
                      NavigationCase{"Left", Key(SDLK_LEFT), {Platform::Key::Left}},
                      NavigationCase{
                          "HeldRightKeepsMoving", Key(SDLK_RIGHT, true), {Platform::Key::Right}},
                      NavigationCase{"Return", Key(SDLK_RETURN), {Platform::Key::Enter}},
                      NavigationCase{"KeypadEnter", Key(SDLK_KP_ENTER), {Platform::Key::Enter}},
                      NavigationCase{"HeldEnterGoesDownOnce", Key(SDLK_RETURN, true), {}},
                      NavigationCase{"Space", Key(SDLK_SPACE), {Platform::Key::Space}},
                      NavigationCase{"Tab", Key(SDLK_TAB), {Platform::Key::Tab}},
                      NavigationCase{"ShiftTab", Shifted(SDLK_TAB), {Platform::Key::BackTab}},
                      NavigationCase{"HeldTabGoesDownOnce", Key(SDLK_TAB, true), {}},
                      NavigationCase{"F11IsTheWindows", Key(SDLK_F11), {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(PointerMapping, LeftButtonIsThePointerWithTheOriginAtTheLowerLeft) {
  InputMapping mapping;
  // The first pair is the window's size in points, the second its size in pixels. They are equal
  // here, so only the flip of y and the half pixel show in the results.
  mapping.SetGeometry(540, 960, 540, 960);
  InputFrame frame;
  mapping.Map(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), frame);
  mapping.Map(Mouse(SDL_MOUSEMOTION, 0, 100, 900), frame);
  mapping.Map(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 539, 959), frame);
  mapping.Map(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5), frame);  // ignored
  ASSERT_EQ(frame.pointer.size(), 3u);
  EXPECT_EQ(frame.pointer[0].kind, Kind::Down);
  // Positions are pixel centres with y counted upwards: x = 10 + 0.5 and y = 960 - (0 + 0.5) =
  // 959.5. In the same way row 900 below becomes 59.5.
  EXPECT_EQ(frame.pointer[0].position, (Vector2{10.5f, 959.5f}));
  EXPECT_EQ(frame.pointer[1].kind, Kind::Move);
  EXPECT_EQ(frame.pointer[1].position, (Vector2{100.5f, 59.5f}));
  EXPECT_EQ(frame.pointer[2].kind, Kind::Up);
  EXPECT_EQ(frame.pointer[2].position, (Vector2{539.5f, 0.5f}));
  EXPECT_EQ(frame.pointer[2].pointerId, 0);
}

TEST(PointerMapping, ScalesWindowPointsToPixelsOnDenseDisplays) {
  InputMapping mapping;
  mapping.SetGeometry(540, 960, 1080, 1920);
  InputFrame frame;
  mapping.Map(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480), frame);
  ASSERT_EQ(frame.pointer.size(), 1u);
  // The half is added before scaling by two: x = (270 + 0.5) * 2 = 541, and y = 1920 - (480 + 0.5)
  // * 2 = 959.
  EXPECT_EQ(frame.pointer[0].position, (Vector2{541, 1919 - 960}));
}

TEST(TextMapping, TypedTextGathersInOrder) {
  InputMapping mapping;
  InputFrame frame;
  mapping.Map(Text("Zo"), frame);
  // A second text event in the same frame is added after the first and does not replace it;
  // characters of several bytes come through whole.
  mapping.Map(Text("é ñ"), frame);
  EXPECT_EQ(frame.typedText, "Zoé ñ");
}

}  // namespace
}  // namespace Platform::Sdl
