/*
 * Collects scripted input in one pending frame, which BeginFrame hands over whole while moving the
 * virtual time on by one fixed step. Calls made after that wait for the following frame.
 */
#include "platform/headless/headless_backend.h"

namespace Platform::Headless {

using Kind = InputFrame::PointerEvent::Kind;

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::Press(Vector2 screen, int pointerId) {
  _next.pointer.push_back({Kind::Down, pointerId, screen});
}
void HeadlessBackend::Release(Vector2 screen, int pointerId) {
  _next.pointer.push_back({Kind::Up, pointerId, screen});
}
void HeadlessBackend::MovePointer(Vector2 screen, int pointerId) {
  _next.pointer.push_back({Kind::Move, pointerId, screen});
}
void HeadlessBackend::Tap(Vector2 screen) {
  Press(screen);
  Release(screen);
}
void HeadlessBackend::PressBack() {
  _next.backKey = true;
}
void HeadlessBackend::PressMenu() {
  _next.menuKey = true;
}
void HeadlessBackend::PressKey(Key key) {
  _next.keys.push_back(key);
}
void HeadlessBackend::Type(std::string utf8) {
  _next.typedText += utf8;
}
void HeadlessBackend::Erase(int count) {
  _next.backspaces += count;
}
void HeadlessBackend::RequestClose() {
  _next.closeRequested = true;
}

double HeadlessBackend::BeginFrame(InputFrame& input) {
  input = std::move(_next);
  // Moving leaves flags and counts as they were, so without this reset a back key or close request
  // would repeat in each later frame.
  _next = {};
  // Sound and ads advance by the same step that is returned, which keeps them level with the frame
  // loop.
  _audio.Advance(_step);
  _ads.Advance(_step);
  return _step;
}

void HeadlessBackend::Render(const Scene&) {
  ++_rendered;
}

}  // namespace Platform::Headless
