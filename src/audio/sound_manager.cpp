#include "audio/sound_manager.h"

#include "common/game_event.h"
#include "platform/event_bus.h"
#include "platform/listener.h"
#include "platform/scene_object.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon {

SoundManager* SoundManager::_instance = nullptr;

namespace {

// Effects outrank the music when voices must be dropped (0 is the most important), and the
// music plays at half volume under full-volume effects. Neither is placed in space.
constexpr int kEffectPriority = 64;
constexpr float kEffectVolume = 1.0f;
constexpr int kMusicPriority = 128;
constexpr float kMusicVolume = 0.5f;
constexpr float kPlainStereo = 0.0f;

}  // namespace

void SoundManager::OnCreate() {
  if (_instance != nullptr && _instance != this) {
    Object().Destroy();
    return;
  }
  Initialize();
  _instance = this;
  Object().KeepAcrossScenes();
}

void SoundManager::OnDestroy() {
  // Only the manager that registered removes its listener: a copy never did, and by the time
  // it goes the event may have no entry left, which the bus treats as an error.
  if (_listening) {
    Platform::EventBus::Instance().RemoveListener(
        GameEvent::MUSIC_CHANGED, Platform::Listener::Of(this, &SoundManager::OnMusicChanged));
    _listening = false;
  }
  if (_instance == this) _instance = nullptr;
}

void SoundManager::SetBackgroundMusic(Platform::AudioClipPtr clip) {
  _backgroundMusic = std::move(clip);
  Platform::AudioSource* music = _backgroundMusicSource.Get();
  if (music == nullptr || music->Clip() == _backgroundMusic) return;
  // The old clip stops; the new one plays if the setting says so.
  if (music->IsPlaying()) music->Stop();
  music->SetClip(_backgroundMusic);
  OnMusicChanged();
}

void SoundManager::Initialize() {
  Platform::AudioSource& effects = Object().Add<Platform::AudioSource>();
  effects.SetLoop(false);
  effects.SetPlayOnCreate(false);
  effects.SetPriority(kEffectPriority);
  effects.SetVolume(kEffectVolume);
  effects.SetSpatialBlend(kPlainStereo);
  _soundEffectSource = &effects;

  Platform::AudioSource& music = Object().Add<Platform::AudioSource>();
  music.SetClip(_backgroundMusic);
  music.SetLoop(true);
  music.SetPlayOnCreate(false);
  music.SetPriority(kMusicPriority);
  music.SetVolume(kMusicVolume);
  music.SetSpatialBlend(kPlainStereo);
  _backgroundMusicSource = &music;

  // A settings store created before this manager has already announced the music setting.
  OnMusicChanged();
  Platform::EventBus::Instance().AddListener(
      GameEvent::MUSIC_CHANGED, Platform::Listener::Of(this, &SoundManager::OnMusicChanged));
  _listening = true;
}

void SoundManager::OnMusicChanged() {
  SettingsManager* settings = SettingsManager::Instance();
  Platform::AudioSource* music = _backgroundMusicSource.Get();
  if (settings == nullptr || music == nullptr) return;
  const bool enabled = settings->MusicEnabled();
  // Music already playing while enabled goes on without a restart.
  if (enabled && !music->IsPlaying()) {
    music->Play();
  } else if (!enabled && music->IsPlaying()) {
    music->Stop();
  }
}

void SoundManager::PlaySound(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _soundEffects.size()) return;
  const Platform::AudioClipPtr& clip = _soundEffects[static_cast<size_t>(index)];
  Platform::AudioSource* source = _soundEffectSource.Get();
  if (clip == nullptr || source == nullptr) return;
  source->PlayOneShot(clip);
}

}  // namespace Corvanta::Tessellon
