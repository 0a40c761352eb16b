/*
 * Makes the game's sounds and drawings and files them in the resource store by path, walking the
 * same lists that name those paths.
 */
#include "assets/game_clips.h"

#include <memory>

#include "assets/game_pictures.h"
#include "assets/sound_synthesis.h"

namespace Corvanta::Tessellon::Assets {

std::vector<std::string> EffectClipPaths() {
  return {ClipPaths::Effects.begin(), ClipPaths::Effects.end()};
}

void RegisterGameClips(Platform::Resources& resources) {
  // The music holds nothing above a few kHz: half the usual rate halves its making.
  Platform::AudioClip music = SynthesizeMusic(22050);
  // Replaces the short name the synthesis gave the clip.
  music.name = ClipPaths::BackgroundMusic;
  resources.RegisterClip(ClipPaths::BackgroundMusic,
                         std::make_shared<const Platform::AudioClip>(std::move(music)));
  const std::vector<std::string> paths = EffectClipPaths();
  for (size_t i = 0; i < paths.size(); ++i) {
    // The list position becomes the effect constant, so a path out of order would be registered
    // with another effect's sound.
    Platform::AudioClip clip = SynthesizeEffect(SoundEffects(i));
    clip.name = paths[i];
    resources.RegisterClip(paths[i], std::make_shared<const Platform::AudioClip>(std::move(clip)));
  }
}

void RegisterGamePictures(Platform::Resources& resources) {
  // A path added to GamePicturePaths needs its own branch in GamePictureDrawing, because the
  // result is dereferenced without a test.
  for (const std::string& path : GamePicturePaths())
    resources.RegisterDrawing(path, *GamePictureDrawing(path));
}

}  // namespace Corvanta::Tessellon::Assets
