#pragma once
// Text drawn with SDL2_ttf and DejaVu Sans: every accent of the three languages, ¡ ¿ and ×.
// Rendered text is kept as white textures and tinted when drawn, so a colour change costs
// nothing; a texture unused for a whole frame is released.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/sdl_handles.h"

namespace Platform::Sdl {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
  int PixelSize = 24;
  bool Bold = false;
  int WrapWidth = 0;  // pixels; 0 keeps the text on its lines
  TextAlign Align = TextAlign::Centre;
  bool operator==(const TextStyle&) const = default;
};

class TextCache {
 public:
  struct Rendered {
    SDL_Texture* Texture = nullptr;  // owned by the cache; null for an empty text
    int Width = 0, Height = 0;
  };

  // Finds DejaVu Sans in the usual system places; throws std::runtime_error listing the
  // places tried when it is not installed.
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text's texture; none for an empty text or one too large for the renderer.
  Rendered Get(std::string_view utf8, const TextStyle& style);
  // Draws the text with its box's top-left corner at (x, y), tinted.
  void Draw(std::string_view utf8, const TextStyle& style, float x, float y, Rgba color);
  // Releases the textures not used since the previous call.
  void EndFrame();

  static std::string FindFont(bool bold);

 private:
  _TTF_Font* Font(int pixelSize, bool bold);

  struct Entry {
    TexturePtr Texture;
    int Width = 0, Height = 0;
    bool Used = true;
  };
  using Key = std::tuple<std::string, int, bool, int, int>;

  SDL_Renderer* _renderer;
  std::string _regularPath, _boldPath;
  std::map<std::pair<int, bool>, FontPtr> _fonts;
  std::map<Key, Entry, std::less<>> _entries;
};

}  // namespace Platform::Sdl
