#pragma once
// What the desktop hands the scenes that carry the long-lived managers: the sound manager's
// clips (synthesised by the backend at start) and the ad units.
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

// The clips the backend registered in `resources` (none without the SDL backend).
GameAssets LoadGameAssets(const Platform::Resources& resources, AdUnitSettings adUnits);

}  // namespace Corvanta::Tessellon::App
