#pragma once
// A colour shared by many drawn things and changed in one place. The components that draw in a
// colour (image, interface text, sprite, world text, camera background, material) hold either
// a plain colour or a swatch; one that holds a swatch draws the swatch's colour of the moment,
// so a new look (a theme) is written into its swatches and every scene shows it in its next
// frame, with nothing rebuilt.
#include <memory>

#include "platform/math_types.h"

namespace Platform {

struct Swatch {
  Color color;
};

using SwatchPtr = std::shared_ptr<Swatch>;

inline SwatchPtr MakeSwatch(Color color) {
  return std::make_shared<Swatch>(Swatch{color});
}

// A plain colour or a swatch: what a component draws in.
class Paint {
 public:
  Paint() = default;
  // Implicit both: a colour and a swatch are each a paint.
  Paint(Color color) : _color(color) {}
  Paint(SwatchPtr swatch) : _swatch(std::move(swatch)) {}
  Color Now() const { return _swatch ? _swatch->color : _color; }
  const SwatchPtr& GetSwatch() const { return _swatch; }

 private:
  Color _color{1, 1, 1, 1};
  SwatchPtr _swatch;
};

}  // namespace Platform
