#pragma once
// The board scene as data: the camera, the three boards (sides 4, 5 and 6) with their dots and
// boxes, the score panel, the header, the restart button and the four panels, with the
// controller's materials and the buttons' bindings.
//
// Dot i of a board of side n sits in row i div n (row 0 at the top) and column i mod n. Each
// dot carries a sphere collider of 40% of the dot spacing, so a press or release near a dot
// counts for it, and its drag line (a line strip with two positions).
#include "platform/scene.h"
#include "platform/scene_registry.h"

namespace Corvanta::Tessellon::SceneData {

// Board sides the scene holds, one board object each: every size the settings offer.
inline constexpr int kBoardSizes[] = {4, 5, 6};

void BuildBoardScene(Platform::Scene& scene);

// Registers the board scene under its index.
void RegisterBoardScene(Platform::SceneRegistry& registry);

}  // namespace Corvanta::Tessellon::SceneData
