#pragma once
// The pictures of how to play: four small rows of three boxes, each with its caption, that show
// a first game's ideas: the fourth side takes a box, a box taken plays again, opening a chain
// hands it over, and the double-cross (take all but two, hand those back). Drawn live by the
// interface, so they follow the window's size like the text around them.
#include "platform/scene_object.h"
#include "scenes/scene_builders.h"

namespace Corvanta::Tessellon::SceneData {

// The "Pictures" row under `content`, laid out as given: "Pictures/Picture0" to "Picture3", each
// with its "Diagram" and its "Caption" (which the how-to-play panel translates when shown).
void BuildHowToPlayPictures(Platform::SceneObject& content, const Layout& layout);

}  // namespace Corvanta::Tessellon::SceneData
