#pragma once
// The root of an interface: its RectTransform children are laid out over the whole screen,
// in reference pixels scaled so that the reference area fits the screen.
#include "platform/component.h"
#include "platform/math_types.h"

namespace Platform {

class Canvas : public Component {
 public:
  // Canvases are drawn over the world in sorting order (higher on top).
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  Vector2 ReferenceResolution() const { return _reference; }
  void SetReferenceResolution(Vector2 r) { _reference = r; }
  // Screen pixels per reference pixel for a screen of that size.
  float ScaleFactor(int screenWidth, int screenHeight) const;

 private:
  int _sortingOrder = 0;
  Vector2 _reference{540, 960};
};

}  // namespace Platform
