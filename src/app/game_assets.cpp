#include "app/game_assets.h"

#ifdef TESSELLON_HAVE_SDL
#include "platform/sdl/game_clips.h"
#endif

namespace Corvanta::Tessellon::App {

GameAssets LoadGameAssets([[maybe_unused]] const Platform::Resources& resources,
                          AdUnitSettings adUnits) {
  GameAssets assets;
  assets.adUnits = std::move(adUnits);
#ifdef TESSELLON_HAVE_SDL
  assets.backgroundMusic = resources.LoadClip(Platform::Sdl::ClipPaths::BackgroundMusic);
  for (const std::string& path : Platform::Sdl::EffectClipPaths())
    assets.soundEffects.push_back(resources.LoadClip(path));
#endif
  return assets;
}

}  // namespace Corvanta::Tessellon::App
