// Renders a hand-built frame to a PNG for looking at the drawing: ts_sdl_demo out.png
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/palette.h"
#include "platform/sdl/text_cache.h"

using namespace Platform::Sdl;

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "demo.png";
  SDL_Init(0);
  OffscreenTarget target(540, 960);
  SDL_Renderer* r = target.Renderer();
  SDL_SetRenderDrawColor(r, Palette::Background.R, Palette::Background.G, Palette::Background.B,
                         255);
  SDL_RenderClear(r);
  GeometryBatch g;
  TextCache text(r);
  const Rgba red{255, 77, 77, 255}, blue{77, 77, 255, 255}, boxRed{255, 100, 100, 255};
  g.RoundedRect({20, 24, 500, 110}, 18, Palette::Card);
  g.Flush(r);
  text.Draw("Jugador 1", {22, true}, 40, 40, red);
  text.Draw("3", {40, true}, 40, 70, red);
  text.Draw("Ordenador", {22, true}, 380, 40, {200, 200, 200, 255});
  text.Draw("¡Tu turno! Él ganó 3×3 — Paramètres", {20}, 60, 150, Palette::Ink);
  const int n = 5;
  const float left = 70, top = 230, step = 100;
  g.RoundedRect({left + step, top + step, step, step}, 6, boxRed.WithAlpha(200));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x + 1 < n; ++x)
      if ((x + y) % 3 == 0)
        g.Line({left + x * step, top + y * step}, {left + (x + 1) * step, top + y * step}, 10, 10,
               Palette::NeutralLine);
  g.Line({left + step, top + 2 * step}, {left + step, top + 3 * step}, 10, 10, blue);
  g.Line({left + 2 * step, top}, {left + 3 * step, top + 40}, 12, 4, red);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) g.Disc({left + x * step, top + y * step}, 9, Palette::Dot);
  g.Arc({270, 760}, 24, 6, 0, 270, Palette::Accent);
  g.RoundedRect({120, 810, 300, 56}, 28, Palette::Button);
  g.RoundedRect({0, 890, 540, 70}, 0, Palette::AdBanner);
  g.Flush(r);
  text.Draw("Nueva partida", {22, true}, 190, 824, Palette::ButtonText);
  text.Draw("Test ad · banner", {16}, 210, 915, Palette::AdLabel);
  target.SavePng(out);
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
