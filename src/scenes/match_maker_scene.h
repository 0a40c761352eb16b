#pragma once
// The match-maker scene as data: the connected users, the player's name and rating, the
// board-size picker (with its own item texts, BoardSizePickerTexts), the search and cancel buttons
// (search shown first), the settings and exit buttons, and the settings and loading panels (closed
// at start). The controller is handed its objects here; it looks none of them up.
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::SceneData {

void BuildMatchMakerScene(Platform::Scene& scene);

// Registers the match-maker scene under its index.
void RegisterMatchMakerScene(Platform::SceneRegistry& registry);

}  // namespace Corvanta::Tessellon::SceneData
