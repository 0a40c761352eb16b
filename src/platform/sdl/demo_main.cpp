// Renders a hand-built frame to a PNG for looking at the drawing: ts_sdl_demo out.png
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/game_pictures.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/palette.h"

using namespace Platform::Sdl;

// Fills one draw list with fixed coordinates for a 540 x 960 target, then paints and saves it.
// Without an argument the picture goes to demo.png in the working directory.
int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "demo.png";
  // Zero starts no SDL subsystem, video included, as drawing goes to an offscreen target.
  SDL_Init(0);
  OffscreenTarget target(540, 960);
  Painter painter(target.Renderer());
  DrawList list;
  const Rgba red{255, 77, 77, 255}, blue{77, 77, 255, 255}, boxRed{255, 100, 100, 255};
  list.Add(FillRect{{20, 24, 500, 110}, 18, Palette::Card});
  list.Add(DrawText{"Jugador 1", {22, true, 0, TextAlign::Left}, {40, 34, 200, 30}, red});
  list.Add(DrawText{"3", {40, true, 0, TextAlign::Left}, {40, 70, 200, 50}, red});
  list.Add(DrawText{
      "Ordenador", {22, true, 0, TextAlign::Right}, {300, 34, 200, 30}, {200, 200, 200, 255}});
  list.Add(DrawText{"¡Tu turno! Él ganó 3×3 — Paramètres, Configuración",
                    {20, false, 460, TextAlign::Centre},
                    {40, 140, 460, 60},
                    Palette::Ink});
  const int n = 5;
  const float left = 70, top = 230, step = 100;
  // Added before the lines and dots, since later commands paint over earlier ones.
  list.Add(FillRect{{left + step, top + step, step, step}, 6, boxRed});
  // Five dots leave four horizontal gaps per row, and the modulus picks some of them: row 0 gets
  // lines at x 0 and 3, row 1 only at x 2.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x + 1 < n; ++x)
      if ((x + y) % 3 == 0)
        list.Add(StrokeLine{{left + x * step, top + y * step},
                            {left + (x + 1) * step, top + y * step},
                            10,
                            10,
                            Palette::NeutralLine});
  list.Add(StrokeLine{{left + step, top + 2 * step}, {left + step, top + 3 * step}, 10, 10, blue});
  // Dots come last on the board to cover the line ends: their radius of 9 exceeds the lines' half
  // width of 5.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      list.Add(FillDisc{{left + x * step, top + y * step}, 9, Palette::Dot});
  float x = 40;
  // Pictures run left to right at 0.6 of their size, centred on y 720. Each one moves x on by its
  // own width plus 10, so differing widths don't overlap.
  for (const std::string& path : GamePicturePaths()) {
    // Not tested for null, because the paths come from the list of those that can be drawn.
    Platform::PicturePtr p = DrawGamePicture(path);
    const float w = p->width * 0.6f, h = p->height * 0.6f;
    list.Add(DrawPicture{
        p,
        {x, 720 - h / 2, w, h},
        path.find("loading") != std::string::npos ? Palette::Accent : Rgba{255, 255, 255, 255},
        0});
    x += w + 10;
  }
  list.Add(FillRect{{120, 800, 300, 56}, 28, Palette::Button});
  list.Add(DrawText{"Nueva partida", {22, true}, {120, 800, 300, 56}, Palette::ButtonText});
  list.Add(FillRect{{0, 890, 540, 70}, 0, Palette::AdBanner});
  list.Add(DrawText{"Test ad · banner", {16}, {0, 890, 540, 70}, Palette::AdLabel});
  // Up to here commands were only collected; painting must precede saving for the file to show
  // them.
  painter.Paint(list);
  target.SavePng(out);
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
