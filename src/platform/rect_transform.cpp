/*
 * Works out screen rectangles by recursion: FrameOf climbs the parents to a canvas, whose frame is
 * the whole screen, and each element on the way back down is placed inside its parent's frame. The
 * canvas scale is handed down unchanged, and nothing is cached, so a call costs one step per
 * level.
 */
#include "platform/rect_transform.h"

#include "platform/canvas.h"
#include "platform/scene_object.h"

namespace Platform {

namespace {

struct Frame {
  Rect rect;
  float scale;
};

// The rectangle an element lays itself out in, and the canvas scale.
std::optional<Frame> ParentFrame(const SceneObject& object, int w, int h) {
  if (const auto* canvas = object.Find<Canvas>())
    return Frame{{0, 0, static_cast<float>(w), static_cast<float>(h)}, canvas->ScaleFactor(w, h)};
  return std::nullopt;
}

std::optional<Frame> FrameOf(const RectTransform& rt, int w, int h) {
  const SceneObject& object = rt.Object();
  // The canvas object itself covers the screen.
  if (auto own = ParentFrame(object, w, h)) return own;
  const SceneObject* parent = object.Parent();
  if (!parent) return std::nullopt;
  // A parent with neither a RectTransform nor a Canvas ends the climb without a result.
  std::optional<Frame> outer;
  if (const auto* parentRect = parent->Find<RectTransform>())
    outer = FrameOf(*parentRect, w, h);
  else
    outer = ParentFrame(*parent, w, h);
  if (!outer) return std::nullopt;
  const Rect& p = outer->rect;
  float s = outer->scale;
  // Anchors are fractions of the parent, already in pixels; only sizes and offsets take the scale.
  // Parent width 800, scale 2, anchors and pivot 0.5, size 100, offset 10: width 200, pivot at
  // 420, left edge at 320.
  float minX = p.x + rt.AnchorMin().x * p.width, maxX = p.x + rt.AnchorMax().x * p.width;
  float minY = p.y + rt.AnchorMin().y * p.height, maxY = p.y + rt.AnchorMax().y * p.height;
  float width = (maxX - minX) + rt.SizeDelta().x * s;
  float height = (maxY - minY) + rt.SizeDelta().y * s;
  float pivotX = minX + (maxX - minX) * rt.Pivot().x + rt.AnchoredPosition().x * s;
  float pivotY = minY + (maxY - minY) * rt.Pivot().y + rt.AnchoredPosition().y * s;
  return Frame{{pivotX - rt.Pivot().x * width, pivotY - rt.Pivot().y * height, width, height}, s};
}

}  // namespace

std::optional<Rect> RectTransform::ScreenRect(int screenWidth, int screenHeight) const {
  auto frame = FrameOf(*this, screenWidth, screenHeight);
  if (!frame) return std::nullopt;
  return frame->rect;
}

}  // namespace Platform
