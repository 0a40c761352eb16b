#include "assets/game_pictures.h"

#include <SDL.h>

#include <functional>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/offscreen_target.h"

namespace Platform::Sdl {
namespace {

constexpr int kFlagWidth = 120, kFlagHeight = 80;
constexpr int kIconSize = 64;

using Paint = std::function<void(GeometryBatch&, float w, float h)>;

// Draws on a transparent surface whose colour is `clear`, so soft edges blend into the
// right colour instead of darkening; then copies the pixels out.
PicturePtr Draw(const std::string& name, int width, int height, Rgba clear, const Paint& paint,
                float cornerRadius = 0) {
  OffscreenTarget target(width, height);
  SDL_Renderer* r = target.Renderer();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, clear.R, clear.G, clear.B, 0);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  GeometryBatch batch;
  paint(batch, float(width), float(height));
  batch.Flush(r);
  SDL_RenderFlush(r);

  auto picture = std::make_shared<Picture>();
  picture->name = name;
  picture->width = width;
  picture->height = height;
  picture->rgba.resize(size_t(width) * height * 4);
  const SDL_Surface* s = target.Surface();
  for (int y = 0; y < height; ++y)
    SDL_memcpy(&picture->rgba[size_t(y) * width * 4],
               static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(width) * 4);

  if (cornerRadius > 0) {
    // Round the corners by multiplying alpha with a rounded mask.
    OffscreenTarget mask(width, height);
    SDL_SetRenderDrawColor(mask.Renderer(), 255, 255, 255, 0);
    SDL_SetRenderDrawBlendMode(mask.Renderer(), SDL_BLENDMODE_NONE);
    SDL_RenderClear(mask.Renderer());
    GeometryBatch m;
    m.RoundedRect({0.5f, 0.5f, width - 1.0f, height - 1.0f}, cornerRadius, {255, 255, 255, 255});
    m.Flush(mask.Renderer());
    SDL_RenderFlush(mask.Renderer());
    const SDL_Surface* ms = mask.Surface();
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(ms->pixels) + y * ms->pitch;
      for (int x = 0; x < width; ++x) {
        uint8_t& a = picture->rgba[(size_t(y) * width + x) * 4 + 3];
        a = uint8_t(a * row[x * 4 + 3] / 255);
      }
    }
  }
  return picture;
}

void PaintUnionFlag(GeometryBatch& g, float w, float h) {
  const Rgba blue{1, 33, 105, 255}, red{200, 16, 46, 255}, white{255, 255, 255, 255};
  g.Rect({0, 0, w, h}, blue);
  // Lines run past the corners; the surface clips them.
  const float over = h * 0.3f;
  const PointF corners[2][2] = {{{-over * w / h, -over}, {w + over * w / h, h + over}},
                                {{-over * w / h, h + over}, {w + over * w / h, -over}}};
  for (const auto& d : corners) g.Line(d[0], d[1], h * 0.2f, h * 0.2f, white);
  for (const auto& d : corners) g.Line(d[0], d[1], h * 0.067f, h * 0.067f, red);
  g.Rect({0, h * (1 - 1.0f / 3) / 2, w, h / 3}, white);
  g.Rect({w / 2 - h / 6, 0, h / 3, h}, white);
  g.Rect({0, h * 0.4f, w, h * 0.2f}, red);
  g.Rect({w / 2 - h * 0.1f, 0, h * 0.2f, h}, red);
}

void PaintSpanishFlag(GeometryBatch& g, float w, float h) {
  const Rgba red{170, 21, 27, 255}, yellow{241, 191, 0, 255};
  g.Rect({0, 0, w, h}, red);
  g.Rect({0, h / 4, w, h / 2}, yellow);
}

void PaintFrenchFlag(GeometryBatch& g, float w, float h) {
  g.Rect({0, 0, w, h}, {255, 255, 255, 255});
  g.Rect({0, 0, w / 3, h}, {0, 35, 149, 255});
  g.Rect({2 * w / 3, 0, w / 3, h}, {237, 41, 57, 255});
}

constexpr Rgba kGreen{34, 197, 94, 255}, kRed{239, 68, 68, 255}, kAmber{245, 158, 11, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

void PaintConnected(GeometryBatch& g, float w, float h) {
  g.Disc({w / 2, h / 2}, w / 2 - 1, kGreen);
  const float t = w * 0.11f;
  g.Line({w * 0.28f, h * 0.52f}, {w * 0.44f, h * 0.68f}, t, t, kWhite);
  g.Line({w * 0.44f, h * 0.68f}, {w * 0.73f, h * 0.36f}, t, t, kWhite);
}

void PaintDisconnected(GeometryBatch& g, float w, float h) {
  g.Disc({w / 2, h / 2}, w / 2 - 1, kRed);
  const float t = w * 0.11f, a = w * 0.32f, b = w * 0.68f;
  g.Line({a, a}, {b, b}, t, t, kWhite);
  g.Line({a, b}, {b, a}, t, t, kWhite);
}

void PaintConnecting(GeometryBatch& g, float w, float h) {
  g.Disc({w / 2, h / 2}, w / 2 - 1, kAmber);
  for (float x : {0.3f, 0.5f, 0.7f}) g.Disc({w * x, h / 2}, w * 0.065f, kWhite);
}

void PaintLoadingCircle(GeometryBatch& g, float w, float h) {
  g.Arc({w / 2, h / 2}, w * 0.38f, w * 0.12f, -90, 270, kWhite);
}

void PaintWindowIcon(GeometryBatch& g, float w, float h) {
  g.RoundedRect({0, 0, w, h}, w * 0.22f, {51, 65, 85, 255});
  const float a = w * 0.26f, b = w * 0.5f, c = w * 0.74f, t = w * 0.07f;
  g.RoundedRect({a, a, b - a, b - a}, w * 0.03f, {255, 100, 100, 255});
  g.Line({a, a}, {b, a}, t, t, {255, 77, 77, 255});
  g.Line({b, b}, {b, c}, t, t, {91, 122, 233, 255});
  for (float y : {a, b, c})
    for (float x : {a, b, c}) g.Disc({x, y}, w * 0.06f, kWhite);
}

}  // namespace

PicturePtr DrawWindowIcon(int size) {
  return Draw("window_icon", size, size, {51, 65, 85, 255}, PaintWindowIcon);
}

std::vector<std::string> GamePicturePaths() {
  using namespace PicturePaths;
  return {EnglishFlag, SpanishFlag, FrenchFlag, Connected, Disconnected, Connecting, LoadingCircle};
}

PicturePtr DrawGamePicture(const std::string& path) {
  using namespace PicturePaths;
  const float flagCorner = kFlagHeight * 0.12f;
  if (path == EnglishFlag)
    return Draw(path, kFlagWidth, kFlagHeight, {}, PaintUnionFlag, flagCorner);
  if (path == SpanishFlag)
    return Draw(path, kFlagWidth, kFlagHeight, {}, PaintSpanishFlag, flagCorner);
  if (path == FrenchFlag)
    return Draw(path, kFlagWidth, kFlagHeight, {}, PaintFrenchFlag, flagCorner);
  if (path == Connected) return Draw(path, kIconSize, kIconSize, kGreen, PaintConnected);
  if (path == Disconnected) return Draw(path, kIconSize, kIconSize, kRed, PaintDisconnected);
  if (path == Connecting) return Draw(path, kIconSize, kIconSize, kAmber, PaintConnecting);
  if (path == LoadingCircle) return Draw(path, 128, 128, kWhite, PaintLoadingCircle);
  return nullptr;
}

}  // namespace Platform::Sdl
