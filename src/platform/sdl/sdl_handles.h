/*
 * Forward declarations are enough for the handle types, so code including this needs no SDL
 * headers.
 */
#pragma once
// Owning handles for SDL objects, so every exit path frees them.
#include <memory>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct _TTF_Font;
struct Mix_Chunk;

namespace Platform::Sdl {

// Handles know nothing of each other's order: a TexturePtr has to go before the RendererPtr that
// made it, because SDL_DestroyRenderer frees the renderer's textures too.
struct SdlDeleter {
  void operator()(SDL_Surface* p) const;
  void operator()(SDL_Renderer* p) const;
  void operator()(SDL_Texture* p) const;
  void operator()(SDL_Window* p) const;
  void operator()(_TTF_Font* p) const;
  void operator()(Mix_Chunk* p) const;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<_TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;

}  // namespace Platform::Sdl
