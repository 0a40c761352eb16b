#include "platform/sdl/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

// The byte count is given apart from the size, so a picture can claim more than it holds: 4 x 4
// pixels need 64 bytes.
PicturePtr Solid(int w, int h, size_t bytes) {
  auto p = std::make_shared<Picture>();
  p->name = "solid";
  p->width = w;
  p->height = h;
  p->rgba.assign(bytes, 255);
  return p;
}

struct PictureCase {
  const char* name;
  PicturePtr picture;
  Rgba tint;
  uint32_t centre;  // 0xRRGGBBAA after painting on black
};

class PainterPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PainterPictures, DrawTintedOrNotAtAll) {
  OffscreenTarget target(64, 64);
  // Declared after the target, so it is destroyed first, while the renderer still exists.
  Painter painter(target.Renderer());
  DrawList list;
  list.Clear = {0, 0, 0, 255};
  list.Add(DrawPicture{GetParam().picture, {16, 16, 32, 32}, GetParam().tint, 0});
  painter.Paint(list);
  EXPECT_EQ(target.PixelAt(32, 32), GetParam().centre);
  // Outside the picture's rectangle, which starts at 16, the background stays.
  EXPECT_EQ(target.PixelAt(4, 4), 0x000000FFu);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PainterPictures,
    ::testing::Values(PictureCase{"Tinted", Solid(4, 4, 64), {20, 184, 166, 255}, 0x14B8A6FF},
                      // Fewer bytes than its size says: drawing it would read past the end.
                      PictureCase{"Truncated", Solid(4, 4, 60), {255, 255, 255, 255}, 0x000000FF},
                      PictureCase{"Empty", Solid(0, 0, 0), {255, 255, 255, 255}, 0x000000FF},
                      PictureCase{"None", nullptr, {255, 255, 255, 255}, 0x000000FF}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(Painter, KeepsPaintingOrderAcrossShapesAndTexts) {
  OffscreenTarget target(100, 60);
  Painter painter(target.Renderer());
  DrawList list;
  list.Clear = {255, 255, 255, 255};
  list.Add(FillRect{{0, 0, 100, 60}, 0, {255, 0, 0, 255}});
  // A full block, so the glyph surely covers the middle. Pixel (50, 20) lies 10 above the disc's
  // centre, clear of its radius of 6, and shows the text over the red.
  list.Add(DrawText{"█", {40}, {0, 0, 100, 60}, {0, 0, 255, 255}});
  list.Add(FillDisc{{50, 30}, 6, {0, 255, 0, 255}});  // after the text: on top of it
  painter.Paint(list);
  EXPECT_EQ(target.PixelAt(50, 30), 0x00FF00FFu);
  EXPECT_EQ(target.PixelAt(50, 20), 0x0000FFFFu);
  EXPECT_EQ(target.PixelAt(2, 2), 0xFF0000FFu);
}

// Large opaque cards and switch tracks are painted as bands and corners: at any fractional place
// and size they meet, every pixel well inside the outline taking the fill.
struct CardCase {
  const char* name;
  RectF rect;
  float radius;
};
void PrintTo(const CardCase& c, std::ostream* out) {
  *out << c.name;
}

class PainterCards : public ::testing::TestWithParam<CardCase> {};

TEST_P(PainterCards, FillEveryPixelInsideTheOutline) {
  const CardCase& c = GetParam();
  OffscreenTarget target(200, 120);
  Painter painter(target.Renderer());
  DrawList list;
  list.Clear = {0, 0, 0, 255};
  list.Add(FillRect{c.rect, c.radius, {20, 184, 166, 255}});
  painter.Paint(list);
  const float radius = std::min(c.radius, std::min(c.rect.W, c.rect.H) / 2);
  int checked = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Distance from the pixel's centre inward to the outline (negative outside).
      const float px = x + 0.5f, py = y + 0.5f;
      const float cx = std::clamp(px, c.rect.X + radius, c.rect.X + c.rect.W - radius);
      const float cy = std::clamp(py, c.rect.Y + radius, c.rect.Y + c.rect.H - radius);
      const float inside = radius - std::hypot(px - cx, py - cy);
      const float edges = std::min(
          {px - c.rect.X, c.rect.X + c.rect.W - px, py - c.rect.Y, c.rect.Y + c.rect.H - py});
      if (std::min(inside, edges) < 1.5f) continue;
      ++checked;
      ASSERT_EQ(target.PixelAt(x, y), 0x14B8A6FFu) << "a hole at " << x << "," << y;
    }
  }
  EXPECT_GT(checked, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PainterCards,
    ::testing::Values(
        // The music switch of the settings at 1280x720: 49 whole pixels high, a radius of 24.75.
        CardCase{"SwitchOfOddHeight", {79.1875f, 35.5f, 86.625f, 49.5f}, 24.75f},
        CardCase{"SwitchOfEvenHeight", {79.1875f, 44.0f, 86.625f, 49.5f}, 24.75f},
        CardCase{"CapsuleOnHalves", {20.5f, 30.5f, 150, 61}, 30.5f},
        CardCase{"Card", {10.4f, 10.6f, 170.3f, 90.7f}, 12}),
    [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Platform::Sdl
