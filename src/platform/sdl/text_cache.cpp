/*
 * Turns text into textures through two caches: opened fonts by size and weight, and rendered texts
 * by everything that shapes them. Draw asks Get for the texture, which renders it on a miss, then
 * tints and copies it to the renderer. Get marks what it hands out, and EndFrame, meant to run
 * once per frame, drops the unmarked entries. The renderer is borrowed and must outlive the cache.
 */
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace Platform::Sdl {

std::string TextCache::FindFont(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const char* folders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                           "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"};
  std::string tried;
  for (const char* folder : folders) {
    const std::string path = std::string(folder) + name;
    if (std::filesystem::exists(path)) return path;
    tried += (tried.empty() ? "" : ", ") + path;
  }
  throw std::runtime_error(std::string("the font ") + name +
                           " is not installed (install fonts-dejavu-core); tried " + tried);
}

TextCache::TextCache(SDL_Renderer* renderer) : _renderer(renderer) {
  if (renderer == nullptr) throw std::invalid_argument("renderer");
  _regularPath = FindFont(false);
  try {
    _boldPath = FindFont(true);
  } catch (const std::runtime_error&) {
    _boldPath = _regularPath;  // bold is a nicety; the regular face carries every glyph
  }
  // Comes last because a throwing constructor runs no destructor: a failed font search leaves no
  // TTF_Init without its TTF_Quit.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
}

TextCache::~TextCache() {
  // Fonts have to be closed while SDL_ttf is still up, so both maps are emptied before TTF_Quit
  // rather than by the member destructors after it.
  _entries.clear();
  _fonts.clear();
  TTF_Quit();
}

_TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  // A failed opening leaves an empty handle in the map, so the next call tries the file again.
  auto& font = _fonts[{pixelSize, bold}];
  if (!font) {
    font.reset(TTF_OpenFont((bold ? _boldPath : _regularPath).c_str(), pixelSize));
    if (!font) throw std::runtime_error(std::string("cannot open the font: ") + TTF_GetError());
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  }
  return font.get();
}

TextCache::Rendered TextCache::Get(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return {};
  const int size = std::clamp(style.PixelSize, 4, 400);
  // Built from the clamped values, so sizes 2 and 4 share one entry, as do wrap widths -5 and 0.
  // Colour is left out because it is applied when drawing.
  Key key{std::string(utf8), size, style.Bold, std::max(0, style.WrapWidth), int(style.Align)};
  auto found = _entries.find(key);
  if (found == _entries.end()) {
    _TTF_Font* font = Font(size, style.Bold);
    const int align = style.Align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : style.Align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
    // The alignment is a setting of the font, which texts of different alignments share, so it is
    // set before each rendering.
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    // Wrapped rendering also honours the line breaks inside the text.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, std::get<0>(key).c_str(), white,
                                                      uint32_t(std::get<3>(key))));
    Entry entry;
    if (surface) entry.Texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    // A text the renderer cannot take (larger than its biggest texture) draws nothing rather
    // than ending the game; the empty entry keeps it from being tried again every frame.
    if (entry.Texture) {
      SDL_SetTextureBlendMode(entry.Texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.Texture.get(), SDL_ScaleModeLinear);  // smooth in tweens
      entry.Width = surface->w;
      entry.Height = surface->h;
    }
    found = _entries.emplace(std::move(key), std::move(entry)).first;
  }
  found->second.Used = true;
  return {found->second.Texture.get(), found->second.Width, found->second.Height};
}

void TextCache::Draw(std::string_view utf8, const TextStyle& style, float x, float y, Rgba color) {
  const Rendered text = Get(utf8, style);
  if (text.Texture == nullptr || color.A == 0) return;
  // The tint stays on the texture, which the same text in another colour also uses, so both parts
  // are set on every draw.
  SDL_SetTextureColorMod(text.Texture, color.R, color.G, color.B);
  SDL_SetTextureAlphaMod(text.Texture, color.A);
  const SDL_FRect to{x, y, float(text.Width), float(text.Height)};
  SDL_RenderCopyF(_renderer, text.Texture, nullptr, &to);
}

void TextCache::EndFrame() {
  // A text drawn in frame 1 loses its mark at that frame's end; if frame 2 does not ask for it,
  // the second call erases it. Pointers from Get should therefore not be kept across frames.
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (!it->second.Used) {
      it = _entries.erase(it);
    } else {
      it->second.Used = false;
      ++it;
    }
  }
}

}  // namespace Platform::Sdl
