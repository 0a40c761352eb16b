#pragma once
// The board scene's one window on the settings store: what the scene reads of the stored
// settings, each read at its use (a save during the game is seen at once), with the values the
// scene falls back on when no store exists.
#include <cstdint>
#include <functional>
#include <string>

#include "common/game_mode.h"

namespace Corvanta::Tessellon::BoardSceneSettings {

// Whether a settings store exists: without one the scene sends the player to the main menu.
bool Available();
// The stored game mode; SinglePlayer without a store.
GameMode Mode();
bool IsOnline();
// The stored board size, AI level and AI time (seconds); 0 without a store.
int32_t BoardSize();
int32_t AiLevel();
int32_t AiTime();
// Stores `size` as the board size again and saves (nothing without a store).
void KeepBoardSize(int32_t size);
// The computer's player number in a new game against the computer, as the stored choice of who
// starts says: the player (the computer is 2), the computer (1), or taking turns (the other
// side than in the last game; a draw of `random` when none is known). Who starts is kept for
// the next game's turn. Without a store, the draw.
int32_t ComputerPlayerForNewGame(const std::function<int32_t()>& random);
// The name player `seat` gave in a game on one device; empty when none was given.
std::string PlayerName(int32_t seat);

}  // namespace Corvanta::Tessellon::BoardSceneSettings
