/*
 * Fills a scene registry with the game's four scenes and builds the shared managers for runs that
 * start elsewhere than the main menu. RegisteredScenes gets its list by running RegisterScenes
 * itself, so the list follows the registrations.
 */
#include "app/scene_registration.h"

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "scenes/board_scene.h"
#include "scenes/login_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/match_maker_scene.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::App {

void RegisterScenes(Platform::SceneRegistry& registry, const GameAssets& assets) {
  SceneData::RegisterMainMenuScene(registry,
                                   {assets.backgroundMusic, assets.soundEffects, assets.adUnits});
  SceneData::RegisterLoginScene(registry);
  SceneData::RegisterBoardScene(registry);
  SceneData::RegisterMatchMakerScene(registry);
}

std::vector<int> RegisteredScenes() {
  // A throwaway registry with empty assets is enough, because only the presence of each index is
  // read.
  Platform::SceneRegistry registry;
  RegisterScenes(registry, {});
  std::vector<int> indices;
  // An index above MatchMakerScene would not be listed, so a scene added after it needs this bound
  // moved.
  for (int index = 0; index <= static_cast<int>(Scenes::MatchMakerScene); ++index)
    if (registry.Contains(index)) indices.push_back(index);
  return indices;
}

int DefaultScene() {
  return static_cast<int>(Scenes::MainMenuScene);
}

void CreateManagers(Platform::Scene& scene, const GameAssets& assets) {
  scene.BeginBuild();
  scene.CreateObject("SettingsManager").Add<SettingsManager>();
  scene.CreateObject("I18NManager").Add<I18NManager>();
  // The sound manager receives its music and effects before EndBuild closes the build.
  auto& sound = scene.CreateObject("SoundManager").Add<SoundManager>();
  sound.SetBackgroundMusic(assets.backgroundMusic);
  sound.SetSoundEffects(assets.soundEffects);
  scene.CreateObject("AdmobManager").Add<AdmobManager>(assets.adUnits);
  scene.EndBuild();
}

}  // namespace Corvanta::Tessellon::App
