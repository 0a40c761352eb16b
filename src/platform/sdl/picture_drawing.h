#pragma once
// Drawings (platform/drawing.h) made into pixels by SDL's software renderer: needs no display.
#include <string>

#include "platform/drawing.h"
#include "platform/picture.h"

namespace Platform::Sdl {

// The picture of `drawing`, named `name`; null for a drawing without area. Throws
// std::runtime_error with SDL's message when the renderer cannot be made.
PicturePtr PictureOfDrawing(const std::string& name, const Drawing& drawing);

}  // namespace Platform::Sdl
