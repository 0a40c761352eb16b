#pragma once
#include <array>
#include <cstdint>

#include "common/game_mode.h"

namespace Corvanta::Tessellon::SettingsKeys {

// Preferences-store keys of the settings store. Saved preferences on players'
// devices are keyed by these exact texts, so none may be renamed; in particular
// "SelecteBoardSize" keeps its missing letter.
inline constexpr const char* MUSIC_ENABLED = "MusicEnabled";
inline constexpr const char* SOUND_EFFECTS_ENABLED = "SoundEffectsEnabled";
inline constexpr const char* SELECTED_BOARD_SIZE = "SelecteBoardSize";
inline constexpr const char* SELECTED_AI_TIME = "SelectedAiTime";
inline constexpr const char* SELECTED_AI_LEVEL = "SelectedAiLevel";
inline constexpr const char* SELECTED_GAME_MODE = "SelectedGameMode";

// Values read while a key is absent. Reading never writes them back.
inline constexpr const char* DEFAULT_BOOLEAN_TEXT = "true";
inline constexpr int32_t DEFAULT_BOARD_SIZE = 5;
inline constexpr int32_t DEFAULT_AI_TIME = 1;
inline constexpr int32_t DEFAULT_AI_LEVEL = 2;
inline constexpr GameMode DEFAULT_GAME_MODE = GameMode::SinglePlayer;

// The values the settings panel offers. A stored value outside them (a hand-edited file) is
// read as the nearest of them, the smaller one on a tie: a board the scene has, a thinking
// time that ends.
inline constexpr std::array<int32_t, 3> BOARD_SIZES = {4, 5, 6};
inline constexpr std::array<int32_t, 3> AI_TIMES = {1, 5, 10};
inline constexpr std::array<int32_t, 3> AI_LEVELS = {2, 10, 20};

}  // namespace Corvanta::Tessellon::SettingsKeys
