#include "assets/game_clips.h"

#include <memory>

#include "assets/game_pictures.h"
#include "assets/sound_synthesis.h"

namespace Platform::Sdl {

std::vector<std::string> EffectClipPaths() {
  return {ClipPaths::Effects.begin(), ClipPaths::Effects.end()};
}

void RegisterGameClips(Resources& resources) {
  // The music holds nothing above a few kHz: half the usual rate halves its making.
  AudioClip music = SynthesizeMusic(22050);
  music.name = ClipPaths::BackgroundMusic;
  resources.RegisterClip(ClipPaths::BackgroundMusic,
                         std::make_shared<const AudioClip>(std::move(music)));
  const std::vector<std::string> paths = EffectClipPaths();
  for (size_t i = 0; i < paths.size(); ++i) {
    AudioClip clip = SynthesizeEffect(Corvanta::Tessellon::SoundEffects(i));
    clip.name = paths[i];
    resources.RegisterClip(paths[i], std::make_shared<const AudioClip>(std::move(clip)));
  }
}

void RegisterGamePictures(Resources& resources) {
  for (const std::string& path : GamePicturePaths())
    resources.RegisterPicture(path, DrawGamePicture(path));
}

}  // namespace Platform::Sdl
