#include "platform/sdl/painter.h"

#include <gtest/gtest.h>

#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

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
  Painter painter(target.Renderer());
  DrawList list;
  list.Clear = {0, 0, 0, 255};
  list.Add(DrawPicture{GetParam().picture, {16, 16, 32, 32}, GetParam().tint, 0});
  painter.Paint(list);
  EXPECT_EQ(target.PixelAt(32, 32), GetParam().centre);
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
  list.Add(DrawText{"█", {40}, {0, 0, 100, 60}, {0, 0, 255, 255}});
  list.Add(FillDisc{{50, 30}, 6, {0, 255, 0, 255}});  // after the text: on top of it
  painter.Paint(list);
  EXPECT_EQ(target.PixelAt(50, 30), 0x00FF00FFu);
  EXPECT_EQ(target.PixelAt(50, 20), 0x0000FFFFu);
  EXPECT_EQ(target.PixelAt(2, 2), 0xFF0000FFu);
}

}  // namespace
}  // namespace Platform::Sdl
