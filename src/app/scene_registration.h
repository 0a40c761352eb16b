#pragma once
// Every scene of the game under its index (Scenes): the one place that knows which scenes
// this build has.
#include <vector>

#include "app/game_assets.h"
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::App {

void RegisterScenes(Platform::SceneRegistry& registry, const GameAssets& assets);

// The indices RegisterScenes fills, in order.
std::vector<int> RegisteredScenes();

// The scene the game opens without --scene.
int DefaultScene();

// Creates the four long-lived managers on their own objects, as the main menu scene does, so
// that a run started in another scene has its settings, texts, sound and ads. A main menu
// entered later finds them and its own copies step aside.
void CreateManagers(Platform::Scene& scene, const GameAssets& assets);

}  // namespace Corvanta::Tessellon::App
