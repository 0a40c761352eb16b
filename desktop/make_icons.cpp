// Writes the game's icon as PNG files at the sizes asked, for the desktop entry:
//   ts_make_icons FOLDER SIZE...   ->  FOLDER/SIZExSIZE/tessellon.png
// It is the window's icon, drawn by the same code at build time; needs no display.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "assets/game_pictures.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/picture_drawing.h"
#include "platform/sdl/sdl_handles.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: ts_make_icons FOLDER SIZE...\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
      const std::string_view word = argv[i];
      int size = 0;
      auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), size);
      if (error != std::errc() || end != word.data() + word.size() || size < 8 || size > 1024) {
        std::fprintf(stderr, "ts_make_icons: \"%s\" is not a size from 8 to 1024\n", argv[i]);
        return 2;
      }
      const Platform::PicturePtr icon = Platform::Sdl::PictureOfDrawing(
          "window_icon", Corvanta::Tessellon::Assets::WindowIconDrawing(size));
      Platform::Sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint8_t*>(icon->rgba.data()), icon->width, icon->height, 32, icon->width * 4,
          SDL_PIXELFORMAT_RGBA32));
      if (!surface) throw std::runtime_error(SDL_GetError());
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      std::filesystem::create_directories(folder / name);
      Platform::Sdl::SaveSurfacePng(surface.get(), (folder / name / "tessellon.png").string());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ts_make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
