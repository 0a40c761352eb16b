/*
 * Connects scene indices to the code that registers them, and prepares runs that start outside the
 * main menu. RunGame checks the wanted index against RegisteredScenes, registers the scenes with
 * the loaded assets, lets SceneToOpen redirect, and calls CreateManagers when the result is not
 * the main menu.
 */
#include "app/scene_registration.h"

#include "ads/admob_manager.h"
#include "audio/sound_manager.h"
#include "common/game_mode.h"
#include "common/scenes.h"
#include "i18n/i18n_manager.h"
#include "scenes/board_scene.h"
#include "scenes/login_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/match_maker_scene.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::App {

void RegisterScenes(Platform::SceneRegistry& registry, const GameAssets& assets) {
  SceneData::RegisterMainMenuScene(registry,
                                   {assets.backgroundMusic, assets.soundEffects, assets.adUnits});
  SceneData::RegisterLoginScene(registry);
  SceneData::RegisterBoardScene(registry);
  SceneData::RegisterMatchMakerScene(registry);
}

// Registers into a throwaway registry with empty assets and asks which indices it holds, so the
// list follows RegisterScenes. The loop stops at MatchMakerScene: a scene with a higher index
// would be missed until this bound is raised.
std::vector<int> RegisteredScenes() {
  Platform::SceneRegistry registry;
  RegisterScenes(registry, {});
  std::vector<int> indices;
  for (int index = 0; index <= static_cast<int>(Scenes::MatchMakerScene); ++index)
    if (registry.Contains(index)) indices.push_back(index);
  return indices;
}

int DefaultScene() {
  return static_cast<int>(Scenes::MainMenuScene);
}

int SceneToOpen(int requested, const Platform::Preferences& preferences,
                const std::function<void(const std::string&)>& warn) {
  // For scenes other than the board the stored mode is not read.
  if (requested != static_cast<int>(Scenes::BoardScene) ||
      preferences.GetInt(SettingsKeys::kSelectedGameMode) != static_cast<int32_t>(GameMode::Online))
    return requested;
  warn("--scene " + std::to_string(requested) +
       ": an online game needs a match from the match maker; opening the main menu");
  return static_cast<int>(Scenes::MainMenuScene);
}

// The clips are handed to the sound manager before EndBuild closes the build.
void CreateManagers(Platform::Scene& scene, const GameAssets& assets) {
  scene.BeginBuild();
  scene.CreateObject("SettingsManager").Add<SettingsManager>();
  scene.CreateObject("I18NManager").Add<I18NManager>();
  auto& sound = scene.CreateObject("SoundManager").Add<SoundManager>();
  sound.SetBackgroundMusic(assets.backgroundMusic);
  sound.SetSoundEffects(assets.soundEffects);
  scene.CreateObject("AdmobManager").Add<AdmobManager>(assets.adUnits);
  scene.EndBuild();
}

}  // namespace Corvanta::Tessellon::App
