#pragma once
// The game's sounds, made by code at start-up: no audio files ship with the game.
// Pure computation: mono float clips in -1..1, deterministic from run to run.
#include "common/sound_effects.h"
#include "platform/audio.h"

namespace Corvanta::Tessellon::Assets {

inline constexpr int kDefaultSampleRate = 44100;

// One short effect clip; each effect has its own pitch, timbre and length so a player
// tells them apart without looking. Starts and ends at silence (no click).
Platform::AudioClip SynthesizeEffect(SoundEffects effect, int sampleRate = kDefaultSampleRate);

// The background music: a calm eight-bar piece whose end flows into its start, so it
// loops without a seam.
Platform::AudioClip SynthesizeMusic(int sampleRate = kDefaultSampleRate);

}  // namespace Corvanta::Tessellon::Assets
