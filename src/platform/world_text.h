#pragma once
// A text placed in the world (the box labels of the board), centred on its object.
#include <string>

#include "platform/component.h"
#include "platform/math_types.h"
#include "platform/swatch.h"
#include "platform/text_style.h"

namespace Platform {

class WorldText : public Component {
 public:
  const std::string& Text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  Color GetColor() const { return _color.Now(); }
  void SetColor(Color c) { _color = c; }
  // Drawn in the swatch's colour of the moment (a theme's).
  void SetColor(SwatchPtr s) { _color = std::move(s); }
  // The colour and swatch as set: what another component copies to look the same.
  const Paint& GetPaint() const { return _color; }
  void SetPaint(Paint p) { _color = std::move(p); }
  // Height of a line in world units.
  float CharacterSize() const { return _characterSize; }
  void SetCharacterSize(float s) { _characterSize = s; }
  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment a) { _alignment = a; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

 private:
  std::string _text;
  Paint _color = Color{0, 0, 0, 1};
  float _characterSize = 0.3f;
  TextAlignment _alignment = TextAlignment::Center;
  int _sortingOrder = 2;
};

}  // namespace Platform
