// Renders the hand-built board screen through the headless SDL backend and writes PNGs:
//   ts_sdl_demo OUT_DIR [WIDTHxHEIGHT]
#include <cstdio>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "assets/game_pictures.h"
#include "platform/application.h"
#include "platform/sdl/picture_drawing.h"
#include "platform/sdl/sdl_backend.h"
#include "sdl_demo/demo_scene.h"

using namespace Platform;

// Registers four board scenes that differ in their options, opens each in turn on a headless
// backend and saves its last frame, then does the same for an interstitial and writes the window
// icon. Returns 2 on a malformed size and 0 at the end.
int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  int width = 540, height = 960;
  // Both numbers must be read: "800x600" gives 2, while "800" gives 1 and is refused. Without the
  // argument the size stays 540x960.
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "size must be WIDTHxHEIGHT, got %s\n", argv[2]);
    return 2;
  }
  Sdl::SdlBackend backend({.Width = width, .Height = height, .Headless = true, .Audio = false});
  ApplicationOptions appOptions;
  appOptions.inMemoryPreferences = true;
  Application app(backend, appOptions);
  const struct {
    const char* file;
    Sdl::Demo::DemoOptions options;
  } shots[] = {{"board.png", {5, false, false}},
               {"board4.png", {4, false, true}},
               {"board6.png", {6, false, false}},
               {"panel.png", {5, true, false}}};
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the loop variable is gone when OpenScene runs the
    // builder; the table of shots is still in scope then.
    app.Scenes().Register(i, shots[i].file,
                          [&, i](Scene& s) { Sdl::Demo::BuildBoardScene(s, shots[i].options); });
  }
  auto banner = backend.LocalAds().CreateBannerView("test-banner", Ads::AdSize::SmartBanner(),
                                                    Ads::AdPosition::Bottom);
  banner->LoadAd({});
  backend.LocalAds().CompleteAll();
  for (int i = 0; i < 4; ++i) {
    app.OpenScene(i);
    app.RunFrames(2);
    const std::string path = dir + "/" + shots[i].file;
    backend.SaveLastFrame(path);
    std::printf("wrote %s\n", path.c_str());
  }
  auto interstitial = backend.LocalAds().CreateInterstitial("test-interstitial");
  interstitial->LoadAd({});
  backend.LocalAds().CompleteAll();
  interstitial->Show();
  app.RunFrame();
  backend.SaveLastFrame(dir + "/interstitial.png");
  std::printf("wrote %s/interstitial.png\n", dir.c_str());
  const PicturePtr icon =
      Sdl::PictureOfDrawing("window_icon", Corvanta::Tessellon::Assets::WindowIconDrawing());
  // The surface uses the picture's pixels without copying them, so the icon must outlive it, and
  // freeing the surface leaves them alone. The row length is four bytes per pixel.
  SDL_Surface* iconSurface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->rgba.data()), icon->width,
                                         icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
  IMG_SavePNG(iconSurface, (dir + "/icon.png").c_str());
  SDL_FreeSurface(iconSurface);
  return 0;
}
