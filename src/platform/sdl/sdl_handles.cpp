/*
 * Gives each SDL, SDL_ttf and SDL_mixer object its own library's release call. The overload is
 * picked by pointer type, and unique_ptr skips the call for an empty handle.
 */
#include "platform/sdl/sdl_handles.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace Platform::Sdl {

void SdlDeleter::operator()(SDL_Surface* p) const {
  SDL_FreeSurface(p);
}
void SdlDeleter::operator()(SDL_Renderer* p) const {
  SDL_DestroyRenderer(p);
}
void SdlDeleter::operator()(SDL_Texture* p) const {
  SDL_DestroyTexture(p);
}
void SdlDeleter::operator()(SDL_Window* p) const {
  SDL_DestroyWindow(p);
}
void SdlDeleter::operator()(_TTF_Font* p) const {
  TTF_CloseFont(p);
}
void SdlDeleter::operator()(Mix_Chunk* p) const {
  Mix_FreeChunk(p);
}

}  // namespace Platform::Sdl
