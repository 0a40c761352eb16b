#pragma once
// Sound through Web Audio: each clip's samples go to the page once, at its first play; voices are
// the page's buffer sources. The browser starts sound only once the player has touched the page:
// until then looping voices wait (and count as playing) and one-shots are dropped.
#include <map>

#include "platform/audio.h"

namespace Platform::Web {

class WebAudio final : public AudioDevice {
 public:
  VoiceId Play(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

 private:
  int ClipId(const AudioClipPtr& clip);

  struct KnownClip {
    std::weak_ptr<const AudioClip> source;
    int id;
  };
  std::map<const AudioClip*, KnownClip> _clips;
  int _nextClip = 1;
  VoiceId _nextVoice = 1;
};

}  // namespace Platform::Web
