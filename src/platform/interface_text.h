#pragma once
// A text of the interface, set in its RectTransform.
#include <string>

#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/rect_transform.h"
#include "platform/swatch.h"
#include "platform/text_style.h"

namespace Platform {

class InterfaceText : public Component {
 public:
  using Requires = Platform::Requires<RectTransform>;

  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color.Now(); }
  void SetColor(Color c) { _color = c; }
  // Drawn in the swatch's colour of the moment (a theme's).
  void SetColor(SwatchPtr s) { _color = std::move(s); }
  // The colour and swatch as set: what another component copies to look the same.
  const Paint& GetPaint() const { return _color; }
  void SetPaint(Paint p) { _color = std::move(p); }
  // Line height in reference pixels.
  float FontSize() const { return _fontSize; }
  void SetFontSize(float s) { _fontSize = s; }
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment a) { _alignment = a; }
  // The smallest line height the text may shrink to so that it fits its box (a box made for
  // one line keeps it on one line). 0, or FontSize() and above: the text keeps its size.
  float MinFontSize() const { return _minFontSize; }
  void SetMinFontSize(float s) { _minFontSize = s; }

 private:
  std::string _text;
  Paint _color = Color{0, 0, 0, 1};
  float _fontSize = 28;
  float _minFontSize = 0;
  TextAlignment _alignment = TextAlignment::Center;
};

}  // namespace Platform
