#pragma once
// The interface transform of an element below a Canvas: anchors in the parent's rectangle
// (0..1), a pivot, an offset and a size in reference pixels, and a rotation about z.
// Layout is computed on demand from the parents' RectTransforms up to the canvas.
#include <optional>

#include "platform/component.h"
#include "platform/math_types.h"

namespace Platform {

class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
  }
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 p) { _pivot = p; }
  // Offset of the pivot from the anchors' reference point.
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 p) { _anchoredPosition = p; }
  // Size added to the anchors' span (the whole size when both anchors are equal).
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 s) { _sizeDelta = s; }

  // Degrees about z, counter-clockwise; the positive sense of the angle.
  float RotationZ() const { return _rotationZ; }
  void SetRotationZ(float degrees) { _rotationZ = degrees; }
  void Rotate(float degrees) { _rotationZ += degrees; }

  // The element's rectangle in screen pixels (origin lower-left), before rotation; none when
  // no Canvas is above it.
  std::optional<Rect> ScreenRect(int screenWidth, int screenHeight) const;

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{};
  Vector2 _sizeDelta{100, 100};
  float _rotationZ = 0;
};

}  // namespace Platform
