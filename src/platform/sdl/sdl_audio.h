#pragma once
// Sound output through SDL2_mixer. Each voice is a mixer channel, so sounds mix over each
// other; when every channel is busy, a new voice takes the channel of the least important
// voice (highest priority number) if that one is no more important than itself.
// Without an audio device the game runs silent: voices are kept as timers only, and one
// warning is given. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/sdl/sdl_handles.h"

namespace Platform::Sdl {

class SdlAudio final : public AudioDevice {
 public:
  using Warn = std::function<void(const std::string&)>;
  static constexpr int kChannels = 24;

  // Opens the default device (SDL_AUDIODRIVER chooses the driver); `warn` hears the one
  // warning of a silent run (default: standard error). `enable` false runs silent quietly.
  explicit SdlAudio(Warn warn = {}, bool enable = true);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Silent() const { return !_open; }

  VoiceId Play(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  // Voices sounding now.
  int SoundingVoices() const;
  // The mixer's volume of a sounding voice, 0..1; 0 for any other.
  float VoiceVolume(VoiceId voice) const;

 private:
  struct Converted {
    std::weak_ptr<const AudioClip> Source;
    std::unique_ptr<uint8_t, void (*)(void*)> Bytes{nullptr, nullptr};
    ChunkPtr Chunk;
  };
  struct Voice {
    int Channel = -1;  // -1 when silent
    int Priority = 128;
    double EndsAt = 0;  // silent runs: seconds on the SDL clock, infinity when looping
    AudioClipPtr Clip;  // kept alive while it may sound
  };
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  int FreeChannelFor(int priority);
  double Now() const;
  void Forget();  // drops ended voices and the copies of clips gone

  bool _open = false;
  int _rate = 0, _channels = 0;
  uint16_t _format = 0;
  VoiceId _next = 1;
  std::map<VoiceId, Voice> _voices;
  std::vector<VoiceId> _channelVoice;
  std::map<const AudioClip*, Converted> _chunks;
};

}  // namespace Platform::Sdl
