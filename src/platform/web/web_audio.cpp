/*
 * Passes clips and voices to the page under integer ids: Play registers the clip through ClipId
 * when needed, and the voice number it returns is what the other calls hand back, with 0 standing
 * for no voice.
 */
#include "platform/web/web_audio.h"

#include <algorithm>

#include "platform/web/page_calls.h"

namespace Platform::Web {

int WebAudio::ClipId(const AudioClipPtr& clip) {
  auto& known = _clips[clip.get()];
  // An entry just made by the lookup locks to null, which differs from the non-null clip Play
  // passes, so this one test also covers a first play.
  if (known.source.lock() != clip) {  // a new clip, or a new one at a freed one's address
    known = {clip, _nextClip++};
    ts_web_audio_clip(known.id, clip->sampleRate, clip->channels, clip->samples.data(),
                      static_cast<int>(clip->samples.size()));
  }
  return known.id;
}

VoiceId WebAudio::Play(const VoiceRequest& request) {
  if (!request.clip || request.clip->samples.empty() || request.clip->channels <= 0 ||
      request.clip->sampleRate <= 0)
    return 0;
  const VoiceId voice = _nextVoice++;
  const float volume = std::clamp(request.volume, 0.0f, 1.0f);
  return ts_web_audio_play(static_cast<int>(voice), ClipId(request.clip), request.loop, volume)
             ? voice
             : 0;
}

void WebAudio::Stop(VoiceId voice) {
  if (voice != 0) ts_web_audio_stop(static_cast<int>(voice));
}

bool WebAudio::IsPlaying(VoiceId voice) const {
  return voice != 0 && ts_web_audio_playing(static_cast<int>(voice)) != 0;
}

void WebAudio::SetVolume(VoiceId voice, float volume) {
  if (voice != 0) ts_web_audio_volume(static_cast<int>(voice), std::clamp(volume, 0.0f, 1.0f));
}

}  // namespace Platform::Web
