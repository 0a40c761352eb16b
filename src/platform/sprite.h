#pragma once
// A flat shape or picture in the world, centred on its object, drawn in sorting order.
#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/picture.h"

namespace Platform {

class Sprite : public Component {
 public:
  enum class Shape { Rectangle, Circle };

  Color GetColor() const { return _color; }
  void SetColor(Color c) { _color = c; }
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
  Color _color{1, 1, 1, 1};
  Shape _shape = Shape::Rectangle;
  Vector2 _size{1, 1};
  PicturePtr _picture;
  int _sortingOrder = 0;
};

}  // namespace Platform
