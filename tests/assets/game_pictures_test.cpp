/*
 * Renders each listed game picture from its drawing description and checks the resulting pixels. A
 * case gives a path, the expected size and a few sample points; the test looks the drawing up by
 * path, has the SDL side turn it into RGBA bytes, and compares colours at those points. Points are
 * fractions of the picture, so they do not depend on its pixel size.
 */
#include "assets/game_pictures.h"

#include <gtest/gtest.h>

#include "platform/sdl/picture_drawing.h"

namespace Corvanta::Tessellon::Assets {
namespace {

using Platform::Picture;
using Platform::PicturePtr;

struct Sample {
  float x, y;    // fraction of the picture
  uint32_t rgb;  // 0xRRGGBB, opaque
};
struct PictureCase {
  const char* path;
  int width, height;
  std::vector<Sample> samples;
};

uint32_t RgbAt(const Picture& p, float fx, float fy, uint8_t* alpha) {
  // Scaling by size minus one keeps a fraction of 1 on the last pixel. The result is cut, not
  // rounded: 0.5 across 120 pixels is 59.5, so column 59.
  const int x = int(fx * (p.width - 1)), y = int(fy * (p.height - 1));
  // Rows follow each other without padding, four bytes to a pixel.
  const uint8_t* px = &p.rgba[(size_t(y) * p.width + x) * 4];
  *alpha = px[3];
  return uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
}

class GamePicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(GamePicture, HasItsSizeAndColoursWhereExpected) {
  const PictureCase& c = GetParam();
  const std::optional<Platform::Drawing> drawing = GamePictureDrawing(c.path);
  ASSERT_TRUE(drawing.has_value());
  const PicturePtr p = Platform::Sdl::PictureOfDrawing(c.path, *drawing);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, c.path);
  EXPECT_EQ(p->width, c.width);
  EXPECT_EQ(p->height, c.height);
  // Must hold before any sampling, since RgbAt indexes the bytes without a bounds check.
  ASSERT_EQ(p->rgba.size(), size_t(c.width) * c.height * 4);
  for (const Sample& s : c.samples) {
    uint8_t alpha = 0;
    EXPECT_EQ(RgbAt(*p, s.x, s.y, &alpha), s.rgb) << s.x << "," << s.y;
    EXPECT_EQ(alpha, 255) << s.x << "," << s.y;
  }
  // Rounded or round: the very corner is transparent.
  uint8_t corner = 255;
  RgbAt(*p, 0, 0, &corner);
  EXPECT_EQ(corner, 0);
}

INSTANTIATE_TEST_SUITE_P(
    AllPictures, GamePicture,
    ::testing::Values(
        PictureCase{PicturePaths::FrenchFlag,
                    120,
                    80,
                    {{0.15f, 0.5f, 0x002395}, {0.5f, 0.5f, 0xFFFFFF}, {0.85f, 0.5f, 0xED2939}}},
        PictureCase{PicturePaths::SpanishFlag,
                    120,
                    80,
                    {{0.5f, 0.1f, 0xAA151B}, {0.5f, 0.5f, 0xF1BF00}, {0.5f, 0.9f, 0xAA151B}}},
        PictureCase{PicturePaths::EnglishFlag,
                    120,
                    80,
                    {{0.5f, 0.5f, 0xC8102E}, {0.3f, 0.12f, 0x012169}, {0.5f, 0.08f, 0xC8102E}}},
        PictureCase{
            PicturePaths::Connected, 64, 64, {{0.2f, 0.5f, 0x22C55E}, {0.44f, 0.66f, 0xFFFFFF}}},
        PictureCase{
            PicturePaths::Disconnected, 64, 64, {{0.2f, 0.5f, 0xEF4444}, {0.5f, 0.5f, 0xFFFFFF}}},
        PictureCase{
            PicturePaths::Connecting, 64, 64, {{0.5f, 0.2f, 0xF59E0B}, {0.5f, 0.5f, 0xFFFFFF}}},
        PictureCase{PicturePaths::LoadingCircle,
                    128,
                    128,
                    {{0.5f, 0.12f, 0xFFFFFF}, {0.88f, 0.5f, 0xFFFFFF}}}),
    [](const auto& tc) {
      // GoogleTest names may not contain a slash, so only the part after the first one is used.
      // Without a slash, npos + 1 wraps to 0 and the whole path stays.
      std::string name = tc.param.path;
      return name.substr(name.find('/') + 1);
    });

}  // namespace
}  // namespace Corvanta::Tessellon::Assets
