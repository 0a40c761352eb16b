#pragma once
// An orthographic camera looking along +z. Its object's position is the centre of the view;
// `OrthographicSize` is half the view's height in world units, the width follows the screen.
#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/swatch.h"

namespace Platform {

class Camera : public Component {
 public:
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float halfHeight) { _orthographicSize = halfHeight; }
  Color BackgroundColor() const { return _background.Now(); }
  void SetBackgroundColor(Color c) { _background = c; }
  void SetBackgroundColor(SwatchPtr s) { _background = std::move(s); }
  // The main camera is the first active camera marked main (Application::MainCamera).
  bool IsMain() const { return _isMain; }
  void SetMain(bool isMain) { _isMain = isMain; }

  // Screen pixels (x, y) to world; `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  // World to screen pixels; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The ray from the camera plane through a screen point, along +z.
  Ray ScreenPointToRay(Vector2 screen) const;

 private:
  float _orthographicSize = 5;
  Paint _background = Color{0, 0, 0, 1};
  bool _isMain = true;
};

}  // namespace Platform
