#pragma once
// The main menu scene as data: the four long-lived managers (created first, so the pickers of
// the settings panel find them), the camera, the title, the game buttons (how to play and the
// records sharing the fourth row), the settings and exit buttons and the five panels, with the
// buttons' bindings.
//
// What the desktop hands in - the clips of the sound manager and the ad units - comes through
// MainMenuSceneSetup, so the app can pass clips it synthesises at start.
#include <vector>

#include "ads/ad_unit_settings.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::SceneData {

struct MainMenuSceneSetup {
  Platform::AudioClipPtr backgroundMusic;
  // Indexed by SoundEffects; a missing entry plays nothing.
  std::vector<Platform::AudioClipPtr> soundEffects;
  AdUnitSettings adUnits;
};

void BuildMainMenuScene(Platform::Scene& scene, const MainMenuSceneSetup& setup);

// Registers the main menu scene under its index; `setup` is kept for every later entry.
void RegisterMainMenuScene(Platform::SceneRegistry& registry, MainMenuSceneSetup setup);

}  // namespace Corvanta::Tessellon::SceneData
