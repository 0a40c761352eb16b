#pragma once
// Plays the background music and the short sound effects of the whole game. Owns two audio
// sources on its own object: a looping one for the music, one for the effects. The music
// follows the settings store's MusicEnabled through "MUSIC_CHANGED"; whether effects are on is
// the callers' business (each tests SoundEffectsEnabled before calling PlaySound). Main thread
// only.
//
// Long-lived: the first manager created becomes Instance() and survives every scene change; a
// copy created when the main menu scene is entered again destroys its own object at creation.
// The clips are set by the scene that carries the manager, before its creation runs.
#include <vector>

#include "common/sound_effects.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace Corvanta::Tessellon {

class SoundManager : public Platform::Component {
 public:
  static SoundManager* Instance() { return _instance; }

  // Scene data, normally set before creation runs. The effect list is indexed by the
  // SoundEffects constants. Music handed in after creation goes to the music source and the
  // music setting is applied to it.
  void SetBackgroundMusic(Platform::AudioClipPtr clip);
  void SetSoundEffects(std::vector<Platform::AudioClipPtr> clips) {
    _soundEffects = std::move(clips);
  }

  // Plays effect `index` once, mixed over any effect still sounding. An index outside the
  // list (negative included), or an entry without a clip, plays nothing.
  void PlaySound(int index);
  void PlaySound(SoundEffects effect) { PlaySound(static_cast<int>(effect)); }

  void OnCreate() override;
  void OnDestroy() override;

  // The two sources made at creation (null on a copy that removed itself): for scene code
  // and tests that inspect them.
  Platform::AudioSource* BackgroundMusicSource() const { return _backgroundMusicSource.Get(); }
  Platform::AudioSource* SoundEffectSource() const { return _soundEffectSource.Get(); }

 private:
  void Initialize();
  void OnMusicChanged();

  Platform::Ref<Platform::AudioSource> _backgroundMusicSource;
  Platform::Ref<Platform::AudioSource> _soundEffectSource;
  Platform::AudioClipPtr _backgroundMusic;
  std::vector<Platform::AudioClipPtr> _soundEffects;
  bool _listening = false;

  static SoundManager* _instance;
};

}  // namespace Corvanta::Tessellon
