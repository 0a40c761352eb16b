#pragma once
#include <array>
#include <cstdint>

#include "common/ai_level.h"
#include "common/game_mode.h"

namespace Corvanta::Tessellon::SettingsKeys {

// Preferences-store keys of the settings store. Saved preferences on players'
// devices are keyed by these exact texts, so none may be renamed; in particular
// "SelecteBoardSize" keeps its missing letter.
inline constexpr const char* kMusicEnabled = "MusicEnabled";
inline constexpr const char* kSoundEffectsEnabled = "SoundEffectsEnabled";
inline constexpr const char* kSelectedBoardSize = "SelecteBoardSize";
inline constexpr const char* kSelectedAiTime = "SelectedAiTime";
inline constexpr const char* kSelectedAiLevel = "SelectedAiLevel";
inline constexpr const char* kSelectedGameMode = "SelectedGameMode";
// The look and the motion, stored as booleans like the two above; absent, each reads as off
// (the motion setting as the device's wish, where the device says one).
inline constexpr const char* kDarkTheme = "DarkTheme";
inline constexpr const char* kColorBlindColors = "ColorBlindColors";
inline constexpr const char* kReducedMotion = "ReducedMotion";

// Values read while a key is absent. Reading never writes them back.
inline constexpr const char* kDefaultBooleanText = "true";
inline constexpr int32_t kDefaultBoardSize = 5;
inline constexpr int32_t kDefaultAiTime = 1;
inline constexpr int32_t kDefaultAiLevel = Depth(AiLevel::Easy);
inline constexpr GameMode kDefaultGameMode = GameMode::SinglePlayer;

// The values the settings panel offers. A stored value outside them (a hand-edited file) is
// read as the nearest of them, the smaller one on a tie: a board the scene has, a thinking
// time that ends.
inline constexpr std::array<int32_t, 3> kBoardSizes = {4, 5, 6};
inline constexpr std::array<int32_t, 3> kAiTimes = {1, 5, 10};
inline constexpr std::array<int32_t, 3> kAiLevels = {Depth(AiLevel::Easy), Depth(AiLevel::Normal),
                                                     Depth(AiLevel::Hard)};

}  // namespace Corvanta::Tessellon::SettingsKeys
