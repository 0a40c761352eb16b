#pragma once
// Audio: clips (sound in memory), the device a backend provides, and audio sources, the
// components that play clips through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace Platform {

// Mono or stereo 32-bit float samples, interleaved.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;
  double LengthSeconds() const {
    return sampleRate > 0 && channels > 0
               ? static_cast<double>(samples.size()) / channels / sampleRate
               : 0.0;
  }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceRequest {
  AudioClipPtr clip;
  bool loop = false;
  bool oneShot = false;    // mixed over the source's other sounds instead of replacing them
  float volume = 1;        // 0..1
  int priority = 128;      // 0 most important .. 256 least; used when voices must be dropped
  float spatialBlend = 0;  // 0 plain stereo .. 1 placed in space
};

// The sound output of a backend. Main thread only.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a voice; 0 when it could not be played.
  virtual VoiceId Play(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
};

class AudioSource : public Component {
 public:
  const AudioClipPtr& Clip() const { return _clip; }
  void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // Play the clip when the source starts (its first frame).
  bool PlayOnCreate() const { return _playOnCreate; }
  void SetPlayOnCreate(bool play) { _playOnCreate = play; }
  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }
  float Volume() const { return _volume; }
  void SetVolume(float volume);
  float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float blend) { _spatialBlend = blend; }

  // Plays the clip from its start, replacing the source's own clip if it was playing. No clip:
  // nothing.
  void Play();
  // Stops the clip started by Play (one-shot sounds play out).
  void Stop();
  // Whether the clip started by Play still sounds.
  bool IsPlaying() const;
  // Plays `clip` once over whatever the source plays, at the source's volume times `scale`.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

  void OnStart() override;
  void OnDestroy() override;

 private:
  AudioDevice* Device() const;

  AudioClipPtr _clip;
  bool _loop = false;
  bool _playOnCreate = true;
  int _priority = 128;
  float _volume = 1;
  float _spatialBlend = 0;
  VoiceId _voice = 0;
  std::vector<VoiceId> _oneShots;
};

}  // namespace Platform
