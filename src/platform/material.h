#pragma once
// The look of a line strip: a shared asset, compared by identity (the same material object).
#include <memory>
#include <string>

#include "platform/math_types.h"

namespace Platform {

struct Material {
  std::string name;
  Color color;
};

using MaterialPtr = std::shared_ptr<const Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color) {
  return std::make_shared<const Material>(Material{std::move(name), color});
}

}  // namespace Platform
