#pragma once
// The sound clips the game loads by resource path, synthesised at start-up (sound_synthesis.h).
#include <string>
#include <vector>

#include "common/sound_effects.h"
#include "platform/resources.h"

namespace Platform::Sdl {

namespace ClipPaths {
inline constexpr const char* BackgroundMusic = "Audio/BackgroundMusic";
inline constexpr const char* MoveClick = "Audio/MoveClick";
inline constexpr const char* WrongMoveClick = "Audio/WrongMoveClick";
inline constexpr const char* EndGame = "Audio/EndGame";
inline constexpr const char* ButtonClick = "Audio/ButtonClick";
inline constexpr const char* IaMoveClick = "Audio/IaMoveClick";
}  // namespace ClipPaths

// The effect clips' paths in the order of SoundEffects: the sound manager's list.
std::vector<std::string> EffectClipPaths();

// Makes the music and the five effects and registers them, each named by its path.
void RegisterGameClips(Resources& resources);
// Draws the game's pictures (game_pictures.h) and registers them.
void RegisterGamePictures(Resources& resources);

}  // namespace Platform::Sdl
