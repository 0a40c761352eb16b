#pragma once
// Sound output that plays nothing and records everything: every voice started, with the
// settings it was started with. Voices sound for their clip's length on the virtual clock
// (looping ones until stopped).
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace Platform::Headless {

class HeadlessAudio : public AudioDevice {
 public:
  struct Played {
    VoiceId voice;
    std::string clip;  // the clip's name
    VoiceRequest request;
    double startedAt;  // virtual seconds
  };

  VoiceId Play(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

  void Advance(double seconds);
  // Every voice started, in order.
  const std::vector<Played>& PlayedSounds() const { return _played; }
  // The clip names of the voices started, in order.
  std::vector<std::string> PlayedClipNames() const;
  // Voices sounding now.
  std::vector<VoiceId> ActiveVoices() const;
  float VoiceVolume(VoiceId voice) const;
  void ClearRecord() { _played.clear(); }

 private:
  struct Voice {
    double endsAt;  // infinity when looping
    float volume;
  };
  double _now = 0;
  VoiceId _next = 1;
  std::map<VoiceId, Voice> _voices;
  std::vector<Played> _played;
};

}  // namespace Platform::Headless
