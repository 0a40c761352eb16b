/*
 * Checks the shapes a geometry batch builds, both as painted pixels and as vertex counts. The
 * pixel tests clear an offscreen target to white, add shapes to a batch, flush it to the renderer
 * and read single pixels back. The smoothness tests paint nothing: they work out from the number
 * of vertices how far the outline's chords lie from the true curve.
 */
#include "platform/sdl/geometry_batch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

constexpr Rgba kInk{200, 30, 60, 255};
// Pixels read back as 0xRRGGBBAA, so kInk's 200, 30, 60, 255 becomes C8, 1E, 3C, FF.
constexpr uint32_t kInkPixel = 0xC81E3CFF, kWhitePixel = 0xFFFFFFFF;

struct ShapeCase {
  const char* name;
  std::function<void(GeometryBatch&)> draw;
  std::vector<std::pair<int, int>> inside, outside;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, CoverTheirAreaAndNothingElse) {
  OffscreenTarget target(200, 200);
  SDL_SetRenderDrawColor(target.Renderer(), 255, 255, 255, 255);
  SDL_RenderClear(target.Renderer());
  GeometryBatch batch;
  GetParam().draw(batch);
  batch.Flush(target.Renderer());
  EXPECT_TRUE(batch.Empty());
  for (auto [x, y] : GetParam().inside) EXPECT_EQ(target.PixelAt(x, y), kInkPixel) << x << "," << y;
  for (auto [x, y] : GetParam().outside)
    EXPECT_EQ(target.PixelAt(x, y), kWhitePixel) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, Shapes,
    ::testing::Values(ShapeCase{"Disc",
                                [](GeometryBatch& b) {
                                  // Pixel (130, 130) lies inside the disc's bounding square, but
                                  // its centre is 30.5 * sqrt(2), about 43, from the middle,
                                  // beyond the radius of 40.
                                  b.Disc({100, 100}, 40, kInk);
                                },
                                {{100, 100}, {137, 100}, {100, 63}},
                                {{143, 100}, {130, 130}, {5, 5}}},
                      // Round caps reach half the width beyond each end.
                      ShapeCase{"LineWithRoundCaps",
                                [](GeometryBatch& b) {
                                  // Half the width is 10, so the caps reach from x = 40 to x =
                                  // 160. Pixel (41, 91) is about 12 from the end point (50, 100):
                                  // a square cap would cover it, a round one does not.
                                  b.Line({50, 100}, {150, 100}, 20, 20, kInk);
                                },
                                {{100, 100}, {42, 100}, {158, 100}, {100, 92}},
                                {{100, 112}, {38, 100}, {162, 100}, {41, 91}}},
                      ShapeCase{"TaperedLine",
                                [](GeometryBatch& b) {
                                  // The half width shrinks from 15 to 3. Near x = 155 it is about
                                  // 3.5, so row 90 stays white there, while near x = 45 it is over
                                  // 14 and row 88 is inked.
                                  b.Line({40, 100}, {160, 100}, 30, 6, kInk);
                                },
                                {{45, 88}, {155, 100}},
                                {{155, 90}, {100, 120}}},
                      ShapeCase{"RoundedRect",
                                [](GeometryBatch& b) {
                                  b.RoundedRect({40, 40, 120, 80}, 20, kInk);
                                },
                                {{100, 80}, {42, 80}, {100, 42}},
                                {{41, 41}, {158, 118}, {100, 125}}},
                      ShapeCase{"HalfRing",
                                [](GeometryBatch& b) {
                                  // The ring covers distances 45 to 55 from the centre. Rows run
                                  // downwards, so the angles from 0 to 180 pass through (100,
                                  // 150), the lower half.
                                  b.Arc({100, 100}, 50, 10, 0, 180, kInk);
                                },
                                {{100, 150}, {150, 101}, {50, 101}},
                                {{100, 50}, {100, 100}, {100, 160}}},
                      ShapeCase{"NothingForEmptyShapes",
                                [](GeometryBatch& b) {
                                  b.Disc({100, 100}, 0, kInk);
                                  b.Arc({100, 100}, 30, 0, 0, 360, kInk);
                                  b.RoundedRect({10, 10, 50, 50}, 5, kInk.WithAlpha(0));
                                },
                                {},
                                {{100, 100}, {130, 100}, {30, 30}}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(GeometryBatch, SoftensEdgesWithoutDarkFringes) {
  OffscreenTarget target(100, 100);
  SDL_SetRenderDrawColor(target.Renderer(), 255, 255, 255, 255);
  SDL_RenderClear(target.Renderer());
  GeometryBatch batch(2.0f);
  batch.Disc({50, 50}, 30.3f, {0, 0, 0, 255});
  batch.Flush(target.Renderer());
  // On the edge the pixel is between ink and paper, not either.
  const uint32_t edge = target.PixelAt(80, 50) >> 24;
  // The top byte is red: 0 for ink, 255 for paper. The rim lies at x = 80.3, inside pixel column
  // 80, so a hard edge would give one of the two extremes.
  EXPECT_GT(edge, 20u);
  EXPECT_LT(edge, 235u);
}

// Curves are smooth at any size: each chord of a disc's outline and of a rounded corner stays
// within a twentieth of a pixel of the true curve, from small dots to large screens.
class Smoothness : public ::testing::TestWithParam<float> {};

TEST_P(Smoothness, NoChordStraysFromTheCurve) {
  const float radius = GetParam();
  GeometryBatch disc;
  disc.Disc({500, 500}, radius, kInk);
  const double sides = double(disc.VertexCount() - 1) / 2;  // a hub, then two per outline point
  // A chord spanning 2 * pi / sides strays most at its middle, by radius * (1 - cos(pi / sides)).
  // A radius of 48 therefore needs at least 69 sides to stay within 0.05.
  EXPECT_LE(radius * (1 - std::cos(std::numbers::pi / sides)), 0.05) << sides << " sides";

  GeometryBatch card;
  card.RoundedRect({0, 0, 4 * radius + 10, 4 * radius + 10}, radius, kInk);
  // One hub and two vertices per outline point are assumed here too. With 81 vertices there are 40
  // points, 10 per corner, joined by 9 chords that share a quarter turn.
  const double perCorner = double(card.VertexCount() - 1) / 2 / 4 - 1;  // chords per corner
  EXPECT_LE(radius * (1 - std::cos(std::numbers::pi / 4 / perCorner)), 0.05)
      << perCorner << " chords per corner";
}

INSTANTIATE_TEST_SUITE_P(Radii, Smoothness, ::testing::Values(3.0f, 12.0f, 24.0f, 48.0f, 160.0f));

}  // namespace
}  // namespace Platform::Sdl
