#pragma once
// The game's clips and pictures made at start-up (sound_synthesis.h, game_pictures.h) and
// registered by the executable, each under its resource path (asset_paths.h).
#include <string>
#include <vector>

#include "assets/asset_paths.h"
#include "common/sound_effects.h"
#include "platform/resources.h"

namespace Corvanta::Tessellon::Assets {

// The effect clips' paths in the order of SoundEffects: the sound manager's list.
std::vector<std::string> EffectClipPaths();

// Makes the music and the five effects and registers them, each named by its path.
void RegisterGameClips(Platform::Resources& resources);
// Registers the game's pictures (game_pictures.h) as drawings.
void RegisterGamePictures(Platform::Resources& resources);

}  // namespace Corvanta::Tessellon::Assets
