/*
 * Owns a 32-bit surface in memory and a software renderer that draws into it. SDL may hold draw
 * commands back in a queue, so PixelAt and SavePng flush the renderer before they read; code
 * reading the surface directly has to do the same.
 */
#include "platform/sdl/offscreen_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace Platform::Sdl {

OffscreenTarget::OffscreenTarget(int width, int height) {
  if (width <= 0 || height <= 0) throw std::out_of_range("width, height");
  // RGBA32 means the bytes R, G, B, A in memory on any byte order, which PixelAt relies on.
  _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!_surface)
    throw std::runtime_error(std::string("cannot create a frame surface: ") + SDL_GetError());
  // The renderer draws into the surface, so it must go first; members are destroyed in reverse
  // order, which _surface being declared before _renderer ensures.
  _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
  if (!_renderer)
    throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
}

int OffscreenTarget::Width() const {
  return _surface->w;
}
int OffscreenTarget::Height() const {
  return _surface->h;
}

uint32_t OffscreenTarget::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) throw std::out_of_range("x, y");
  SDL_RenderFlush(_renderer.get());  // queued draw commands reach the pixels
  // Rows are pitch bytes apart, which can be more than width * 4.
  const auto* p = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch + x * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void OffscreenTarget::SavePng(const std::string& path) const {
  SDL_RenderFlush(_renderer.get());
  SaveSurfacePng(_surface.get(), path);
}

void SaveSurfacePng(SDL_Surface* surface, const std::string& path) {
  if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0)
    throw std::runtime_error("cannot write the PNG " + path + ": " + SDL_GetError());
}

}  // namespace Platform::Sdl
