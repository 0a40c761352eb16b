#pragma once
// Paints draw lists with one SDL renderer: shapes are batched into as few geometry calls as
// the order allows, texts and pictures are cached as textures between frames.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_cache.h"

namespace Platform::Sdl {

// Whether a text set in `rendered` fits the box of `text`: within its width and height, and on
// one line when the box is made for one line and the text has no line feed.
bool TextFits(const TextCache::Rendered& rendered, const DrawText& text);
// The style `text` is drawn in: its own, or the largest smaller size down to its MinPixelSize
// at which it fits its box (the smallest when none fits).
TextStyle FittedStyle(TextCache& texts, const DrawText& text);

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);

  SDL_Renderer* Renderer() const { return _renderer; }
  TextCache& Texts() { return _texts; }
  // Clears to the list's colour and draws every command in order (no present).
  void Paint(const DrawList& list);

 private:
  void Draw(const FillRect& c);
  void Draw(const FillDisc& c);
  void Draw(const StrokeLine& c);
  void Draw(const StrokeArc& c);
  void Draw(const DrawText& c);
  void Draw(const DrawPicture& c);
  SDL_Texture* PictureTexture(const PicturePtr& picture);
  void EndFrame();

  struct PictureEntry {
    std::weak_ptr<const Picture> Source;  // the entry is dropped once its picture is gone
    TexturePtr Texture;
    bool Used = true;
  };

  SDL_Renderer* _renderer;
  GeometryBatch _batch;
  TextCache _texts;
  std::map<const Picture*, PictureEntry> _pictures;
  // The fitted size of each shrinkable text by its text, style and box, so that a text is
  // measured once and not at every frame.
  std::map<std::tuple<std::string, int, bool, int, int, int>, int> _fittedSizes;
};

}  // namespace Platform::Sdl
