/*
 * Converts between screen pixels and world units through a View computed afresh on each call, so a
 * moved camera or resized window takes effect at once. Both directions pass through a range of -1
 * to 1 across the view.
 */
#include "platform/camera.h"

#include "platform/application.h"
#include "platform/scene_object.h"

namespace Platform {

namespace {

struct View {
  Vector3 center;
  float halfWidth, halfHeight;
  float width, height;  // screen pixels
};

View ViewOf(const Camera& camera) {
  const Application& app = camera.App();
  float w = static_cast<float>(app.ScreenWidth());
  float h = static_cast<float>(app.ScreenHeight());
  float halfHeight = camera.OrthographicSize();
  // With a size of 5 on a 540 by 960 screen, the half width is 5 * 540 / 960 = 2.8125.
  float halfWidth = h > 0 ? halfHeight * w / h : 0;
  return {camera.Object().Position(), halfWidth, halfHeight, w, h};
}

}  // namespace

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  View v = ViewOf(*this);
  // Without a screen area the division below would be by zero, so the view's centre stands for
  // every pixel.
  if (v.width <= 0 || v.height <= 0) return {v.center.x, v.center.y, v.center.z + screen.z};
  return {v.center.x + (screen.x / v.width * 2 - 1) * v.halfWidth,
          v.center.y + (screen.y / v.height * 2 - 1) * v.halfHeight, v.center.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  View v = ViewOf(*this);
  if (v.halfWidth <= 0 || v.halfHeight <= 0) return {0, 0, world.z - v.center.z};
  return {((world.x - v.center.x) / v.halfWidth + 1) / 2 * v.width,
          ((world.y - v.center.y) / v.halfHeight + 1) / 2 * v.height, world.z - v.center.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

}  // namespace Platform
