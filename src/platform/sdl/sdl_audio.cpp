/*
 * Plays clips on mixer channels, or keeps them as plain timers when no device is open. Play drops
 * ended voices, has the clip converted to the device's format, takes a channel and hands out an id
 * for later calls. Two tables work together: _voices maps an id to its channel, and _channelVoice
 * maps a channel to the id that last took it. A voice owns its channel only while both match, so
 * an old id cannot touch a newer sound.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Platform::Sdl {

SdlAudio::SdlAudio(Warn warn, bool enable) : _channelVoice(kChannels, 0) {
  if (!warn)
    warn = [](const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); };
  if (!enable) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn(std::string("no audio device, the game runs silent (") + SDL_GetError() + ")");
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    warn(std::string("no audio device, the game runs silent (") + Mix_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int channels = 0;
  // The device may open with other values than those asked for, so ChunkFor converts to what the
  // mixer reports here.
  Mix_QuerySpec(&_rate, &_format, &channels);
  _channels = channels;
  Mix_AllocateChannels(kChannels);
  // Set last, so each early return above leaves the object in its silent state.
  _open = true;
}

SdlAudio::~SdlAudio() {
  if (!_open) return;
  Mix_HaltChannel(-1);
  // Chunks are freed after the halt and while the mixer is still open, so no channel reads a freed
  // buffer.
  _chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudio::Now() const {
  return double(SDL_GetTicks64()) / 1000.0;
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClipPtr& clip) {
  auto& entry = _chunks[clip.get()];
  // The key is a bare address, which a new clip may reuse once an old one is freed; the weak
  // pointer tells them apart.
  if (entry.Chunk && entry.Source.lock() == clip) return entry.Chunk.get();
  entry = Converted{};
  // The mixer plays its own format: convert rate, channels and sample type once per clip.
  SDL_AudioStream* stream = SDL_NewAudioStream(
      AUDIO_F32SYS, uint8_t(clip->channels), clip->sampleRate, _format, uint8_t(_channels), _rate);
  if (stream == nullptr) return nullptr;
  SDL_AudioStreamPut(stream, clip->samples.data(), int(clip->samples.size() * sizeof(float)));
  SDL_AudioStreamFlush(stream);
  const int bytes = SDL_AudioStreamAvailable(stream);
  auto* buffer = static_cast<uint8_t*>(SDL_malloc(size_t(std::max(bytes, 1))));
  const int got = buffer ? SDL_AudioStreamGet(stream, buffer, bytes) : -1;
  SDL_FreeAudioStream(stream);
  if (got <= 0) {
    SDL_free(buffer);
    return nullptr;
  }
  // Mix_QuickLoad_RAW does not copy the samples, so the entry must own the buffer for as long as
  // the chunk lives.
  entry.Bytes = {buffer, SDL_free};
  entry.Chunk.reset(Mix_QuickLoad_RAW(buffer, uint32_t(got)));
  entry.Source = clip;
  return entry.Chunk.get();
}

int SdlAudio::FreeChannelFor(int priority) {
  for (int ch = 0; ch < kChannels; ++ch)
    if (!Mix_Playing(ch)) return ch;
  int victim = -1, worst = -1;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto it = _voices.find(_channelVoice[ch]);
    const int p = it == _voices.end() ? std::numeric_limits<int>::max() : it->second.Priority;
    // The strict comparison keeps the lowest channel among equals. With every voice at 128, a
    // request at 128 takes channel 0, while one at 200 gets -1 and Play returns 0.
    if (p > worst) worst = p, victim = ch;
  }
  if (victim < 0 || worst < priority) return -1;
  Mix_HaltChannel(victim);
  return victim;
}

void SdlAudio::Forget() {
  const double now = Now();
  // Voices go first: one may hold the last reference to its clip, whose copy can then be freed in
  // the same call.
  for (auto it = _voices.begin(); it != _voices.end();) {
    const Voice& v = it->second;
    const bool ended = _open ? (_channelVoice[v.Channel] != it->first || !Mix_Playing(v.Channel))
                             : now >= v.EndsAt;
    it = ended ? _voices.erase(it) : std::next(it);
  }
  // A clip no longer held by anyone cannot be sounding (voices hold theirs): free its copy.
  std::erase_if(_chunks, [](const auto& entry) { return entry.second.Source.expired(); });
}

VoiceId SdlAudio::Play(const VoiceRequest& request) {
  if (!request.clip || request.clip->samples.empty() || request.clip->sampleRate <= 0 ||
      request.clip->channels < 1 || request.clip->channels > 2)
    return 0;
  Forget();
  Voice voice{.Priority = request.priority, .Clip = request.clip};
  if (!_open) {
    voice.EndsAt = request.loop ? std::numeric_limits<double>::infinity()
                                : Now() + request.clip->LengthSeconds();
  } else {
    Mix_Chunk* chunk = ChunkFor(request.clip);
    const int channel = chunk ? FreeChannelFor(request.priority) : -1;
    if (channel < 0 || Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) return 0;
    // A mixer channel keeps its volume from one sound to the next, so it is set for each new
    // voice; 0.5 becomes 64 of 128.
    Mix_Volume(channel, int(std::lround(std::clamp(request.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    voice.Channel = channel;
  }
  const VoiceId id = _next++;
  if (voice.Channel >= 0) _channelVoice[voice.Channel] = id;
  _voices.emplace(id, std::move(voice));
  return id;
}

void SdlAudio::Stop(VoiceId id) {
  auto it = _voices.find(id);
  if (it == _voices.end()) return;
  if (_open && _channelVoice[it->second.Channel] == id) Mix_HaltChannel(it->second.Channel);
  _voices.erase(it);
}

bool SdlAudio::IsPlaying(VoiceId id) const {
  auto it = _voices.find(id);
  if (it == _voices.end()) return false;
  if (!_open) return Now() < it->second.EndsAt;
  return _channelVoice[it->second.Channel] == id && Mix_Playing(it->second.Channel);
}

void SdlAudio::SetVolume(VoiceId id, float volume) {
  auto it = _voices.find(id);
  if (it == _voices.end() || !_open || _channelVoice[it->second.Channel] != id) return;
  Mix_Volume(it->second.Channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

float SdlAudio::VoiceVolume(VoiceId id) const {
  if (!IsPlaying(id) || !_open) return 0;
  return float(Mix_Volume(_voices.at(id).Channel, -1)) / MIX_MAX_VOLUME;
}

int SdlAudio::SoundingVoices() const {
  int n = 0;
  // Ended voices may stay in the map until the next Play, so each is tested instead of taking the
  // map's size.
  for (const auto& [id, v] : _voices) n += IsPlaying(id);
  return n;
}

}  // namespace Platform::Sdl
