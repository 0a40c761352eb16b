/*
 * Checks the player's setting in front of the sound manager, on every call, so a change counts
 * from the next sound.
 */
#include "audio/sound_effect.h"

#include "audio/sound_manager.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon {

void PlaySoundEffect(SoundEffects effect) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr || !settings->SoundEffectsEnabled()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(effect);
}

}  // namespace Corvanta::Tessellon
