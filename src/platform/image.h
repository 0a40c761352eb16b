#pragma once
// A picture or a plain coloured panel of the interface, filling its RectTransform.
#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/picture.h"
#include "platform/rect_transform.h"
#include "platform/swatch.h"

namespace Platform {

class Image : public Component {
 public:
  using Requires = Platform::Requires<RectTransform>;

  // Null draws the plain colour.
  const PicturePtr& GetPicture() const { return _picture; }
  void SetPicture(PicturePtr p) { _picture = std::move(p); }
  Color GetColor() const { return _color.Now(); }
  void SetColor(Color c) { _color = c; }
  // Drawn in the swatch's colour of the moment (a theme's).
  void SetColor(SwatchPtr s) { _color = std::move(s); }
  // The colour and swatch as set: what another component copies to look the same.
  const Paint& GetPaint() const { return _color; }
  void SetPaint(Paint p) { _color = std::move(p); }
  // Corner radius in reference pixels, for panels and buttons.
  float CornerRadius() const { return _cornerRadius; }
  void SetCornerRadius(float r) { _cornerRadius = r; }

 private:
  PicturePtr _picture;
  Paint _color = Color{1, 1, 1, 1};
  float _cornerRadius = 0;
};

}  // namespace Platform
