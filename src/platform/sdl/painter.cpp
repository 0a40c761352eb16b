/*
 * Draws a frame's commands in order with one SDL renderer. Flat shapes collect in a shared
 * triangle batch, while large rectangles, texts and pictures go to the renderer directly. Each of
 * those direct draws flushes the batch first, since shapes still waiting in it would otherwise
 * land on top of what follows them. The last flush and the clean-up of both texture caches come
 * after the final command.
 */
#include "platform/sdl/painter.h"

#include "platform/sdl/palette.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace Platform::Sdl {

Painter::Painter(SDL_Renderer* renderer) : _renderer(renderer), _texts(renderer) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void Painter::Paint(const DrawList& list) {
  SDL_SetRenderDrawColor(_renderer, list.Clear.R, list.Clear.G, list.Clear.B, 255);
  SDL_RenderClear(_renderer);
  for (const DrawCommand& command : list.Commands)
    std::visit([this](const auto& c) { Draw(c); }, command);
  // Shapes added since the last direct draw are still waiting here. The clean-up comes last
  // because it relies on the marks that drawing set.
  _batch.Flush(_renderer);
  EndFrame();
}

void Painter::Draw(const FillRect& c) {
  if (c.RotationDegrees == 0 && c.Radius < 0.5f && c.Rect.W * c.Rect.H > 4000) {
    // Large plain rectangles (backdrops, scrims, the banner) fill far faster than triangles
    // on the software renderer.
    if (c.Color.A == 0) return;
    // Earlier shapes must reach the renderer before this direct fill, or they would cover it
    // later.
    _batch.Flush(_renderer);
    SDL_SetRenderDrawColor(_renderer, c.Color.R, c.Color.G, c.Color.B, c.Color.A);
    const SDL_FRect r{c.Rect.X, c.Rect.Y, c.Rect.W, c.Rect.H};
    SDL_RenderFillRectF(_renderer, &r);
    return;
  }
  if (c.RotationDegrees == 0 && c.Color.A == 255 && c.Rect.W * c.Rect.H > 4000) {
    // A large opaque card: its body as two crossing rectangles, its corners and soft outline
    // as triangles.
    // On whole pixels, so the filled bands and the triangles meet exactly.
    const float x0 = std::round(c.Rect.X), y0 = std::round(c.Rect.Y);
    // Both edges are rounded, not the width: X 10.4 and W 20.3 give 10 to 31, so a neighbour
    // starting at 30.7 meets this one exactly.
    const RectF b{x0, y0, std::round(c.Rect.X + c.Rect.W) - x0,
                  std::round(c.Rect.Y + c.Rect.H) - y0};
    // A whole radius no larger than half the rounded side: rounded up past it (a side of 49
    // and a radius of 24.5), the corners would shrink to 24.5 while the bands kept 25, leaving a
    // pixel's column between them.
    const float r =
        std::clamp(std::round(c.Radius), 1.0f, std::max(1.0f, std::floor(std::min(b.W, b.H) / 2)));
    _batch.Flush(_renderer);
    SDL_SetRenderDrawColor(_renderer, c.Color.R, c.Color.G, c.Color.B, 255);
    // A 200 by 100 card with radius 12 gets bands of 176 by 100 and 200 by 76, leaving four 12 by
    // 12 corners. The bands overlap in the middle, which shows nothing only because the colour is
    // opaque.
    const SDL_FRect bands[2] = {{b.X + r, b.Y, b.W - 2 * r, b.H}, {b.X, b.Y + r, b.W, b.H - 2 * r}};
    SDL_RenderFillRectsF(_renderer, bands, 2);
    _batch.RoundedRectCorners(b, r, c.Color);
    return;
  }
  if (c.RotationDegrees == 0) return _batch.RoundedRect(c.Rect, c.Radius, c.Color);
  // Rotated plain rectangles (a spinner without a picture): the four turned corners.
  const float a = c.RotationDegrees * std::numbers::pi_v<float> / 180;
  const float cx = c.Rect.X + c.Rect.W / 2, cy = c.Rect.Y + c.Rect.H / 2;
  const float hw = c.Rect.W / 2, hh = c.Rect.H / 2, cs = std::cos(a), sn = std::sin(a);
  PointF corners[4];
  const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float x = signs[i][0] * hw, y = signs[i][1] * hh;
    // With y pointing down, this turns clockwise: at 90 degrees the point (hw, 0) goes to (0, hw),
    // below the centre.
    corners[i] = {cx + x * cs - y * sn, cy + x * sn + y * cs};
  }
  _batch.ConvexPolygon(corners, c.Color);
}

void Painter::Draw(const FillDisc& c) {
  _batch.Disc(c.Centre, c.Radius, c.Color);
}

void Painter::Draw(const StrokeLine& c) {
  _batch.Line(c.A, c.B, c.WidthA, c.WidthB, c.Color);
}

void Painter::Draw(const StrokeArc& c) {
  _batch.Arc(c.Centre, c.Radius, c.Thickness, c.StartDegrees, c.SweepDegrees, c.Color);
}

bool TextFits(const TextCache::Rendered& rendered, const DrawText& text) {
  const float w = rendered.Width * text.Scale, h = rendered.Height * text.Scale;
  // The nominal line height drives both tests below. At pixel size 20 and scale 1 it is 23.4, so a
  // box lower than about 65.5 is made for one line, and a text higher than 35.1 has wrapped.
  const float line = text.Style.PixelSize * 1.17f * text.Scale;
  const bool oneLineBox = text.Box.H < 2.8f * line;
  const bool wrapped = h > 1.5f * line && text.Text.find('\n') == std::string::npos;
  return w <= text.Box.W + 1 && h <= text.Box.H + 1 && !(oneLineBox && wrapped);
}

TextStyle FittedStyle(TextCache& texts, const DrawText& text) {
  DrawText trial = text;
  // Each step down sets the text again through the cache, so Painter remembers the result. A
  // minimum of 0 ends the loop before anything is measured.
  while (trial.Style.PixelSize > text.MinPixelSize && text.MinPixelSize > 0 &&
         !TextFits(texts.Get(trial.Text, trial.Style), trial))
    --trial.Style.PixelSize;
  return trial.Style;
}

void Painter::Draw(const DrawText& original) {
  if (original.Color.A == 0) return;
  DrawText c = original;
  if (c.MinPixelSize > 0 && c.MinPixelSize < c.Style.PixelSize) {
    // The box height is divided by the scale so that a tween keeps its key: 60 at scale 1.2 and 50
    // at scale 1 both give 50.
    const auto key = std::make_tuple(c.Text, c.Style.PixelSize, c.Style.Bold, c.Style.WrapWidth,
                                     int(std::lround(c.Box.H / c.Scale)), c.MinPixelSize);
    auto found = _fittedSizes.find(key);
    if (found == _fittedSizes.end()) {
      // Clearing comes before the insertion, so `found` stays valid.
      if (_fittedSizes.size() > 4096) _fittedSizes.clear();  // texts typed or counted up
      found = _fittedSizes.emplace(key, FittedStyle(_texts, c).PixelSize).first;
    }
    c.Style.PixelSize = found->second;
  }
  const TextCache::Rendered text = _texts.Get(c.Text, c.Style);
  const float w = text.Width * c.Scale;
  // Without a texture, as for an empty field, the nominal line height still gives the caret its
  // size and place.
  const float h = text.Texture ? text.Height * c.Scale : c.Style.PixelSize * 1.17f * c.Scale;
  float x = c.Box.X;
  if (c.Style.Align == TextAlign::Centre) x += (c.Box.W - w) / 2;
  if (c.Style.Align == TextAlign::Right) x += c.Box.W - w;
  const float y = c.Box.Y + (c.Box.H - h) / 2;
  if (text.Texture != nullptr) {
    _batch.Flush(_renderer);  // what came before lies under the text
    // The cache is not asked for a colour, so the tint is set at every draw.
    SDL_SetTextureColorMod(text.Texture, c.Color.R, c.Color.G, c.Color.B);
    SDL_SetTextureAlphaMod(text.Texture, c.Color.A);
    const SDL_FRect to{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(_renderer, text.Texture, nullptr, &to);
  }
  if (c.Caret) {
    const float caretX = text.Texture ? x + w + std::max(2.0f, h * 0.08f) : x;
    _batch.Rect({caretX, y + h * 0.12f, std::max(1.5f, h * 0.05f), h * 0.76f},
                Palette::Accent.WithAlpha(c.Color.A));
  }
}

void Painter::Draw(const DrawPicture& c) {
  SDL_Texture* texture = PictureTexture(c.Picture);
  // The texture is looked up before the tint is tested, so a fully transparent picture still
  // counts as used and keeps its texture.
  if (texture == nullptr || c.Tint.A == 0) return;
  _batch.Flush(_renderer);
  SDL_SetTextureColorMod(texture, c.Tint.R, c.Tint.G, c.Tint.B);
  SDL_SetTextureAlphaMod(texture, c.Tint.A);
  const SDL_FRect to{c.Rect.X, c.Rect.Y, c.Rect.W, c.Rect.H};
  SDL_RenderCopyExF(_renderer, texture, nullptr, &to, c.RotationDegrees, nullptr, SDL_FLIP_NONE);
}

SDL_Texture* Painter::PictureTexture(const PicturePtr& picture) {
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < size_t(picture->width) * picture->height * 4)
    return nullptr;  // an empty or truncated picture draws nothing rather than reading past it
  auto& entry = _pictures[picture.get()];
  // A new entry has an empty Source and fails this test. So does an entry whose picture died and
  // whose address a new picture took, which keeps the old texture from being shown for the new
  // one.
  if (entry.Source.lock() != picture) {
    // A picture the renderer cannot take draws nothing; the entry remembers that.
    entry.Texture.reset();
    // The surface only borrows the picture's pixels. Creating the texture copies them, so the
    // surface may go at the end of this block.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(picture->rgba.data()), picture->width, picture->height, 32,
        picture->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) entry.Texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (entry.Texture) {
      SDL_SetTextureBlendMode(entry.Texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.Texture.get(), SDL_ScaleModeLinear);
    }
    entry.Source = picture;
  }
  entry.Used = true;
  return entry.Texture.get();
}

// An entry drawn in this frame loses its mark and survives; one not drawn since the previous call
// is erased with its texture.
void Painter::EndFrame() {
  _texts.EndFrame();
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    if (!it->second.Used || it->second.Source.expired()) {
      it = _pictures.erase(it);
    } else {
      it->second.Used = false;
      ++it;
    }
  }
}

}  // namespace Platform::Sdl
