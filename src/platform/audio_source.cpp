/*
 * Plays clips through the application's audio device and keeps the voice ids it gets back. One
 * voice belongs to Play and is replaced by the next Play, while one-shot voices are gathered in a
 * list so that OnDestroy can silence them too.
 */
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/scene_object.h"

#include <algorithm>

namespace Platform {

AudioDevice* AudioSource::Device() const {
  return &App().Audio();
}

void AudioSource::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  // One-shots already sounding keep the volume they started with.
  if (_voice) Device()->SetVolume(_voice, _volume);
}

void AudioSource::Play() {
  if (!_clip) return;
  AudioDevice* device = Device();
  if (_voice) device->Stop(_voice);
  _voice = device->Play({_clip, _loop, false, _volume, _priority, _spatialBlend});
}

void AudioSource::Stop() {
  if (!_voice) return;
  Device()->Stop(_voice);
  _voice = 0;
}

bool AudioSource::IsPlaying() const {
  return _voice && Device()->IsPlaying(_voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  AudioDevice* device = Device();
  // Dropping finished voices before each new one keeps the list from growing with every sound
  // played.
  std::erase_if(_oneShots, [device](VoiceId v) { return !device->IsPlaying(v); });
  float volume = std::clamp(_volume * volumeScale, 0.0f, 1.0f);
  if (VoiceId v = device->Play({clip, false, true, volume, _priority, _spatialBlend}))
    _oneShots.push_back(v);
}

void AudioSource::OnStart() {
  // A clip already started by an earlier Play call is not restarted.
  if (_playOnCreate && _clip && !IsPlaying()) Play();
}

void AudioSource::OnDestroy() {
  AudioDevice* device = Device();
  if (_voice) device->Stop(_voice);
  for (VoiceId v : _oneShots) device->Stop(v);
  _voice = 0;
  _oneShots.clear();
}

}  // namespace Platform
