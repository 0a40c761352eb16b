#pragma once
// The look of a line strip: a shared asset, compared by identity (the same material object).
#include <memory>
#include <string>

#include "platform/math_types.h"
#include "platform/swatch.h"

namespace Platform {

struct Material {
  std::string name;
  Color color;
  // When set, the material draws in the swatch's colour of the moment instead.
  SwatchPtr swatch;
  Color Now() const { return swatch ? swatch->color : color; }
};

using MaterialPtr = std::shared_ptr<const Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color) {
  return std::make_shared<const Material>(Material{std::move(name), color, nullptr});
}
inline MaterialPtr MakeMaterial(std::string name, SwatchPtr swatch) {
  const Color color = swatch ? swatch->color : Color{};
  return std::make_shared<const Material>(Material{std::move(name), color, std::move(swatch)});
}

}  // namespace Platform
