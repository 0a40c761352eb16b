/*
 * Loads an image with SDL_image and converts it to one pixel layout, so tests can compare colours
 * however the file stored them. Check Loaded first: the other accessors dereference a surface that
 * is null after a failed load.
 */
#pragma once
// A PNG file written by the game, read back as pixels from the top-left corner.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

namespace Corvanta::Tessellon::App::Testing {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
      // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which At relies on.
      _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(_surface); }
  // A copy would free the same surface twice.
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Loaded() const { return _surface != nullptr; }
  int Width() const { return _surface->w; }
  int Height() const { return _surface->h; }
  Rgb At(int x, int y) const {
    // Rows are pitch bytes apart, which may be more than four times the width.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* _surface = nullptr;
};

}  // namespace Corvanta::Tessellon::App::Testing
