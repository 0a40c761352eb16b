#pragma once
#include "common/sound_effects.h"

namespace Corvanta::Tessellon {

// Plays `effect` when the settings store says effects are on. Without a settings store or a
// sound manager nothing plays.
void PlaySoundEffect(SoundEffects effect);

}  // namespace Corvanta::Tessellon
