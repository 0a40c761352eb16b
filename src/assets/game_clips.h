#pragma once
// The sound clips the game loads by resource path, synthesised at start-up (sound_synthesis.h).
#include <string>
#include <vector>

#include "assets/asset_paths.h"
#include "common/sound_effects.h"
#include "platform/resources.h"

namespace Platform::Sdl {

// The paths are shared with the scenes (platform/asset_paths.h).
namespace ClipPaths = ::Platform::ClipPaths;

// The effect clips' paths in the order of SoundEffects: the sound manager's list.
std::vector<std::string> EffectClipPaths();

// Makes the music and the five effects and registers them, each named by its path.
void RegisterGameClips(Resources& resources);
// Draws the game's pictures (game_pictures.h) and registers them.
void RegisterGamePictures(Resources& resources);

}  // namespace Platform::Sdl
