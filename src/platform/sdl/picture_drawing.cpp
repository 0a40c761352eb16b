/*
 * Turns a drawing into a picture held in memory. The shapes are converted to one geometry batch,
 * drawn on an offscreen surface and copied out as four bytes per pixel. Rounded corners come from
 * a second surface of the same size, whose alpha scales that of the picture.
 */
#include "platform/sdl/picture_drawing.h"

#include <SDL.h>

#include <memory>
#include <type_traits>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

Rgba Colour(DrawColor c) {
  return {c.r, c.g, c.b, c.a};
}
PointF Point(DrawPoint p) {
  return {p.x, p.y};
}
RectF Area(DrawRect r) {
  return {r.x, r.y, r.w, r.h};
}

void Add(GeometryBatch& g, const Shape& shape) {
  std::visit(
      [&g](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, Shapes::Rect>) {
          g.Rect(Area(s.area), Colour(s.color));
        } else if constexpr (std::is_same_v<T, Shapes::RoundedRect>) {
          g.RoundedRect(Area(s.area), s.radius, Colour(s.color));
        } else if constexpr (std::is_same_v<T, Shapes::Disc>) {
          g.Disc(Point(s.centre), s.radius, Colour(s.color));
        } else if constexpr (std::is_same_v<T, Shapes::Line>) {
          g.Line(Point(s.a), Point(s.b), s.widthA, s.widthB, Colour(s.color));
        } else {
          // Whatever shape was not tested above lands here, so a new kind without an arc's fields
          // fails to compile.
          g.Arc(Point(s.centre), s.radius, s.thickness, s.startDegrees, s.sweepDegrees,
                Colour(s.color));
        }
      },
      shape);
}

}  // namespace

// Draws on a transparent surface whose colour is the drawing's clear colour, so soft edges
// blend into the right colour instead of darkening; then copies the pixels out.
PicturePtr PictureOfDrawing(const std::string& name, const Drawing& drawing) {
  const int width = drawing.width, height = drawing.height;
  if (width <= 0 || height <= 0) return nullptr;
  OffscreenTarget target(width, height);
  SDL_Renderer* r = target.Renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, drawing.clear.r, drawing.clear.g, drawing.clear.b, 0);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  GeometryBatch batch;
  for (const Shape& shape : drawing.shapes) Add(batch, shape);
  batch.Flush(r);
  // SDL queues its draw commands; the pixels may be read directly only once they have run.
  SDL_RenderFlush(r);

  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = width;
  picture->height = height;
  picture->rgba.resize(size_t(width) * height * 4);
  const SDL_Surface* s = target.Surface();
  // Rows are copied one by one because the surface's pitch may exceed width * 4.
  for (int y = 0; y < height; ++y)
    SDL_memcpy(&picture->rgba[size_t(y) * width * 4],
               static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(width) * 4);

  if (const float cornerRadius = drawing.cornerRadius; cornerRadius > 0) {
    // Round the corners by multiplying alpha with a rounded mask.
    OffscreenTarget mask(width, height);
    SDL_SetRenderDrawColor(mask.Renderer(), 255, 255, 255, 0);
    SDL_SetRenderDrawBlendMode(mask.Renderer(), SDL_BLENDMODE_NONE);
    SDL_RenderClear(mask.Renderer());
    GeometryBatch m;
    // The mask is inset by half a pixel on each side, so 100 pixels of width span 0.5 to 99.5 and
    // leave room for the soft edge.
    m.RoundedRect({0.5f, 0.5f, width - 1.0f, height - 1.0f}, cornerRadius, {255, 255, 255, 255});
    m.Flush(mask.Renderer());
    SDL_RenderFlush(mask.Renderer());
    const SDL_Surface* ms = mask.Surface();
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(ms->pixels) + y * ms->pitch;
      for (int x = 0; x < width; ++x) {
        uint8_t& a = picture->rgba[(size_t(y) * width + x) * 4 + 3];
        // Byte 3 of each pixel is its alpha. The product is computed as int and cannot overflow:
        // 200 under a mask of 128 gives 25600 / 255, cut to 100. Colour bytes stay as they were.
        a = uint8_t(a * row[x * 4 + 3] / 255);
      }
    }
  }
  return picture;
}

}  // namespace Platform::Sdl
