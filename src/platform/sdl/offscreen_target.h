#pragma once
// A frame drawn into memory by SDL's software renderer: needs no display, so screenshots
// and headless tests work anywhere.
#include <string>

#include "platform/sdl/sdl_handles.h"

namespace Platform::Sdl {

class OffscreenTarget {
 public:
  // Throws std::runtime_error with SDL's message when the surface or renderer cannot be made.
  OffscreenTarget(int width, int height);

  SDL_Renderer* Renderer() const { return _renderer.get(); }
  SDL_Surface* Surface() const { return _surface.get(); }
  int Width() const;
  int Height() const;
  // Pixel as 0xRRGGBBAA, for checks of what was drawn.
  uint32_t PixelAt(int x, int y) const;
  // Writes the frame as PNG; throws std::runtime_error naming the path on failure.
  void SavePng(const std::string& path) const;

 private:
  SurfacePtr _surface;
  RendererPtr _renderer;
};

// Writes any surface as PNG; throws std::runtime_error naming the path on failure.
void SaveSurfacePng(SDL_Surface* surface, const std::string& path);

}  // namespace Platform::Sdl
