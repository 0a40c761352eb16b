/*
 * Turns a resource path into a drawing by choosing a size, a clear colour and a painter. Draw sets
 * up the canvas and then runs the painter, which adds shapes from back to front. Painters work in
 * proportions of the width and height they are given, so one painter serves several sizes, as the
 * window icon needs.
 */
#include "assets/game_pictures.h"

namespace Corvanta::Tessellon::Assets {
namespace {

using Platform::DrawColor;
using Platform::Drawing;
using Platform::DrawPoint;

constexpr int kFlagWidth = 120, kFlagHeight = 80;
constexpr int kIconSize = 64;

using Paint = void (*)(Drawing&, float w, float h);

// `clear` is the colour of the transparent background, so soft edges blend into the right
// colour instead of darkening.
Drawing Draw(int width, int height, DrawColor clear, Paint paint, float cornerRadius = 0) {
  Drawing drawing;
  drawing.width = width;
  drawing.height = height;
  drawing.clear = clear;
  drawing.cornerRadius = cornerRadius;
  paint(drawing, float(width), float(height));
  return drawing;
}

void PaintUnionFlag(Drawing& g, float w, float h) {
  const DrawColor blue{1, 33, 105, 255}, red{200, 16, 46, 255}, white{255, 255, 255, 255};
  g.Rect({0, 0, w, h}, blue);
  // Lines run past the corners; the surface clips them.
  const float over = h * 0.3f;
  // Both ends are pushed out in the ratio w to h, which keeps each line on the flag's true
  // diagonal. At 120 by 80, over is 24, so the first line runs from (-36, -24) to (156, 104).
  const DrawPoint corners[2][2] = {{{-over * w / h, -over}, {w + over * w / h, h + over}},
                                   {{-over * w / h, h + over}, {w + over * w / h, -over}}};
  // The order is the layering: white diagonals, narrower red ones on them, then the upright cross
  // over both.
  for (const auto& d : corners) g.Line(d[0], d[1], h * 0.2f, h * 0.2f, white);
  for (const auto& d : corners) g.Line(d[0], d[1], h * 0.067f, h * 0.067f, red);
  g.Rect({0, h * (1 - 1.0f / 3) / 2, w, h / 3}, white);
  g.Rect({w / 2 - h / 6, 0, h / 3, h}, white);
  // At height 80 the red bar is 16 thick on a white one of about 26.7, which leaves a white edge
  // of about 5.3 on each side.
  g.Rect({0, h * 0.4f, w, h * 0.2f}, red);
  g.Rect({w / 2 - h * 0.1f, 0, h * 0.2f, h}, red);
}

void PaintSpanishFlag(Drawing& g, float w, float h) {
  const DrawColor red{170, 21, 27, 255}, yellow{241, 191, 0, 255};
  g.Rect({0, 0, w, h}, red);
  // The middle half stays yellow: at height 80 it covers 20 to 60, between red bands of 20.
  g.Rect({0, h / 4, w, h / 2}, yellow);
}

void PaintFrenchFlag(Drawing& g, float w, float h) {
  // White fills the whole flag first, and the middle third is simply what the two coloured bands
  // leave uncovered.
  g.Rect({0, 0, w, h}, {255, 255, 255, 255});
  g.Rect({0, 0, w / 3, h}, {0, 35, 149, 255});
  g.Rect({2 * w / 3, 0, w / 3, h}, {237, 41, 57, 255});
}

constexpr DrawColor kGreen{34, 197, 94, 255}, kRed{239, 68, 68, 255}, kAmber{245, 158, 11, 255};
constexpr DrawColor kWhite{255, 255, 255, 255};

void PaintConnected(Drawing& g, float w, float h) {
  // One pixel less than half the width keeps the disc's rim off the picture's border: radius 31 at
  // size 64.
  g.Disc({w / 2, h / 2}, w / 2 - 1, kGreen);
  const float t = w * 0.11f;
  // Both strokes use the point (0.44, 0.68), so the tick has no gap at its corner.
  g.Line({w * 0.28f, h * 0.52f}, {w * 0.44f, h * 0.68f}, t, t, kWhite);
  g.Line({w * 0.44f, h * 0.68f}, {w * 0.73f, h * 0.36f}, t, t, kWhite);
}

void PaintDisconnected(Drawing& g, float w, float h) {
  g.Disc({w / 2, h / 2}, w / 2 - 1, kRed);
  // The fractions 0.32 and 0.68 add up to 1, which centres the cross on the disc.
  const float t = w * 0.11f, a = w * 0.32f, b = w * 0.68f;
  g.Line({a, a}, {b, b}, t, t, kWhite);
  g.Line({a, b}, {b, a}, t, t, kWhite);
}

void PaintConnecting(Drawing& g, float w, float h) {
  g.Disc({w / 2, h / 2}, w / 2 - 1, kAmber);
  for (float x : {0.3f, 0.5f, 0.7f}) g.Disc({w * x, h / 2}, w * 0.065f, kWhite);
}

void PaintLoadingCircle(Drawing& g, float w, float h) {
  g.Arc({w / 2, h / 2}, w * 0.38f, w * 0.12f, -90, 270, kWhite);
}

void PaintWindowIcon(Drawing& g, float w, float h) {
  g.RoundedRect({0, 0, w, h}, w * 0.22f, {51, 65, 85, 255});
  // Three grid positions, used for both rows and columns: 16.64, 32 and 47.36 at size 64.
  const float a = w * 0.26f, b = w * 0.5f, c = w * 0.74f, t = w * 0.07f;
  g.RoundedRect({a, a, b - a, b - a}, w * 0.03f, {255, 100, 100, 255});
  g.Line({a, a}, {b, a}, t, t, {255, 77, 77, 255});
  g.Line({b, b}, {b, c}, t, t, {91, 122, 233, 255});
  // The dots come last so that they cover the ends of the lines.
  for (float y : {a, b, c})
    for (float x : {a, b, c}) g.Disc({x, y}, w * 0.06f, kWhite);
}

}  // namespace

Drawing WindowIconDrawing(int size) {
  return Draw(size, size, {51, 65, 85, 255}, PaintWindowIcon);
}

std::vector<std::string> GamePicturePaths() {
  using namespace PicturePaths;
  // Keep this list in step with the branches of GamePictureDrawing.
  return {EnglishFlag, SpanishFlag, FrenchFlag, Connected, Disconnected, Connecting, LoadingCircle};
}

std::optional<Drawing> GamePictureDrawing(const std::string& path) {
  using namespace PicturePaths;
  const float flagCorner = kFlagHeight * 0.12f;
  if (path == EnglishFlag) return Draw(kFlagWidth, kFlagHeight, {}, PaintUnionFlag, flagCorner);
  if (path == SpanishFlag) return Draw(kFlagWidth, kFlagHeight, {}, PaintSpanishFlag, flagCorner);
  if (path == FrenchFlag) return Draw(kFlagWidth, kFlagHeight, {}, PaintFrenchFlag, flagCorner);
  if (path == Connected) return Draw(kIconSize, kIconSize, kGreen, PaintConnected);
  if (path == Disconnected) return Draw(kIconSize, kIconSize, kRed, PaintDisconnected);
  if (path == Connecting) return Draw(kIconSize, kIconSize, kAmber, PaintConnecting);
  if (path == LoadingCircle) return Draw(128, 128, kWhite, PaintLoadingCircle);
  return std::nullopt;
}

}  // namespace Corvanta::Tessellon::Assets
