/*
 * Registers the game's clips and pictures first, because the music and the effects are then loaded
 * by path from the same resources.
 */
#include "app/game_assets.h"

#include "assets/game_clips.h"

namespace Corvanta::Tessellon::App {

GameAssets LoadGameAssets(Platform::Resources& resources, AdUnitSettings adUnits) {
  Assets::RegisterGameClips(resources);
  Assets::RegisterGamePictures(resources);
  GameAssets assets;
  assets.adUnits = std::move(adUnits);
  assets.backgroundMusic = resources.LoadClip(ClipPaths::BackgroundMusic);
  // The order of this list becomes the index of each effect, so it must agree with SoundEffects.
  for (const std::string& path : Assets::EffectClipPaths())
    assets.soundEffects.push_back(resources.LoadClip(path));
  return assets;
}

}  // namespace Corvanta::Tessellon::App
