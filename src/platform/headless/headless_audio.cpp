/*
 * Imitates a sound device with a map of voices, each with an end time, and a clock that moves only
 * in Advance. Play also adds to a separate record, which Stop and the end of a voice leave as it
 * is.
 */
#include "platform/headless/headless_audio.h"

#include <limits>

namespace Platform::Headless {

VoiceId HeadlessAudio::Play(const VoiceRequest& request) {
  // Ids start at 1, so 0 stands for no voice.
  if (!request.clip) return 0;
  VoiceId id = _next++;
  double ends =
      request.loop ? std::numeric_limits<double>::infinity() : _now + request.clip->LengthSeconds();
  _voices[id] = {ends, request.volume};
  _played.push_back({id, request.clip->name, request, _now});
  return id;
}

void HeadlessAudio::Stop(VoiceId voice) {
  _voices.erase(voice);
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it != _voices.end() && it->second.endsAt > _now;
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
  if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

void HeadlessAudio::Advance(double seconds) {
  _now += seconds;
  // A 2 second clip started at 1.5 ends at 3.5 and is dropped when the clock reaches exactly 3.5,
  // as IsPlaying also counts it. Looping voices end at infinity and stay.
  std::erase_if(_voices, [this](const auto& v) { return v.second.endsAt <= _now; });
}

std::vector<std::string> HeadlessAudio::PlayedClipNames() const {
  std::vector<std::string> out;
  for (const auto& p : _played) out.push_back(p.clip);
  return out;
}

std::vector<VoiceId> HeadlessAudio::ActiveVoices() const {
  std::vector<VoiceId> out;
  for (const auto& [id, v] : _voices)
    if (v.endsAt > _now) out.push_back(id);
  return out;
}

float HeadlessAudio::VoiceVolume(VoiceId voice) const {
  auto it = _voices.find(voice);
  return it == _voices.end() ? 0 : it->second.volume;
}

}  // namespace Platform::Headless
