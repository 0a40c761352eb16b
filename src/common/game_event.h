#pragma once

namespace Corvanta::Tessellon::GameEvent {

// Event names on the event bus. "LANGUANGE_CHANGED" is spelled so on purpose:
// listeners everywhere are keyed by this exact text.
inline constexpr const char* LANGUANGE_CHANGED = "LANGUANGE_CHANGED";
inline constexpr const char* MUSIC_CHANGED = "MUSIC_CHANGED";
inline constexpr const char* BOARD_SIZE_CHANGED = "BOARD_SIZE_CHANGED";
inline constexpr const char* AI_TIME_CHANGED = "AI_TIME_CHANGED";
// A new look is in force (its swatches already show it): for what draws by a look's rules
// rather than in a swatch, such as the players' shapes.
inline constexpr const char* kLookChanged = "LOOK_CHANGED";
// Raised only by the online layer, which may do so on any thread.
inline constexpr const char* ONLINE_USERS = "OnlineUsers";
inline constexpr const char* MATCH_CREATED = "MatchCreated";
inline constexpr const char* MATCH_UPDATED = "MatchUpdated";
inline constexpr const char* GAME_OVER = "GameOver";

}  // namespace Corvanta::Tessellon::GameEvent
