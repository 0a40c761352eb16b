#pragma once
// The game's sounds, made by code at start-up: no audio files ship with the game.
// Pure computation over the standard library, so it is testable and usable by any backend.
#include <cstdint>
#include <vector>

#include "common/sound_effects.h"

namespace Platform::Sdl {

// Mono signed 16-bit PCM.
struct PcmClip {
  int SampleRate = 0;
  std::vector<int16_t> Samples;

  double Seconds() const { return SampleRate > 0 ? double(Samples.size()) / SampleRate : 0.0; }
};

inline constexpr int kDefaultSampleRate = 44100;

// One short effect clip; each effect has its own pitch, timbre and length so a player
// tells them apart without looking. Starts and ends at silence (no click).
PcmClip SynthesizeEffect(Corvanta::Tessellon::SoundEffects effect,
                         int sampleRate = kDefaultSampleRate);

// The background music: a calm eight-bar piece whose end flows into its start, so it
// loops without a seam.
PcmClip SynthesizeMusic(int sampleRate = kDefaultSampleRate);

}  // namespace Platform::Sdl
