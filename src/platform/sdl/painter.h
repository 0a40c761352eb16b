#pragma once
// Paints draw lists with one SDL renderer: shapes are batched into as few geometry calls as
// the order allows, texts and pictures are cached as textures between frames.
#include <map>
#include <memory>

#include "platform/sdl/draw_list.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_cache.h"

namespace Platform::Sdl {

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
};

}  // namespace Platform::Sdl
