#pragma once
// A flat shape or picture in the world, centred on its object, drawn in sorting order.
#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/picture.h"
#include "platform/swatch.h"

namespace Platform {

class Sprite : public Component {
 public:
  enum class Shape { Rectangle, Circle };

  Color GetColor() const { return _color.Now(); }
  void SetColor(Color c) { _color = c; }
  // Drawn in the swatch's colour of the moment (a theme's).
  void SetColor(SwatchPtr s) { _color = std::move(s); }
  // The colour and swatch as set: what another component copies to look the same.
  const Paint& GetPaint() const { return _color; }
  void SetPaint(Paint p) { _color = std::move(p); }
  Shape GetShape() const { return _shape; }
  void SetShape(Shape s) { _shape = s; }
  // Size in local units (scaled by the object's world scale).
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 s) { _size = s; }
  // Drawn tinted by the colour instead of the plain shape, when set.
  const PicturePtr& GetPicture() const { return _picture; }
  void SetPicture(PicturePtr p) { _picture = std::move(p); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  Paint _color = Color{1, 1, 1, 1};
  Shape _shape = Shape::Rectangle;
  Vector2 _size{1, 1};
  PicturePtr _picture;
  int _sortingOrder = 0;
};

}  // namespace Platform
