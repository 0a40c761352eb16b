#pragma once
// Every scene of the game under its index (Scenes): the one place that knows which scenes
// this build has.
#include <functional>
#include <string>
#include <vector>

#include "app/game_assets.h"
#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::App {

void RegisterScenes(Platform::SceneRegistry& registry, const GameAssets& assets);

// The indices RegisterScenes fills, in order.
std::vector<int> RegisteredScenes();

// The scene the game opens without --scene.
int DefaultScene();

// The scene a run opens when `requested` is asked for: the board in the online mode stored in
// `preferences` would have no match (only the match maker makes one), so the main menu opens
// instead, and `warn` says why.
int SceneToOpen(int requested, const Platform::Preferences& preferences,
                const std::function<void(const std::string&)>& warn);

// Creates the four long-lived managers on their own objects, as the main menu scene does, so
// that a run started in another scene has its settings, texts, sound and ads. A main menu
// entered later finds them and its own copies step aside.
void CreateManagers(Platform::Scene& scene, const GameAssets& assets);

}  // namespace Corvanta::Tessellon::App
