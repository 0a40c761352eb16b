#pragma once
// What the desktop hands the scenes that carry the long-lived managers: the sound manager's
// clips and the ad units.
#include <vector>

#include "ads/ad_unit_settings.h"
#include "platform/audio.h"
#include "platform/resources.h"

namespace Corvanta::Tessellon::App {

struct GameAssets {
  Platform::AudioClipPtr backgroundMusic;
  // Indexed by SoundEffects; an entry without a clip plays nothing.
  std::vector<Platform::AudioClipPtr> soundEffects;
  AdUnitSettings adUnits;
};

// Makes the game's clips and pictures, registers them in `resources` by their paths, and
// hands out the sound manager's clips.
GameAssets LoadGameAssets(Platform::Resources& resources, AdUnitSettings adUnits);

}  // namespace Corvanta::Tessellon::App
