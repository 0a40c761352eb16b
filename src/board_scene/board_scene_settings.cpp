/*
 * Gives the scene its choices from the SettingsManager singleton, which every function fetches
 * anew and checks for null, so that a missing store yields a default. Nothing is cached here.
 * ComputerPlayerForNewGame does more than read: each call with a store records a starter, so a
 * second call for the same game would move the alternation on.
 */
#include "board_scene/board_scene_settings.h"

#include "settings/settings_manager.h"

namespace Corvanta::Tessellon::BoardSceneSettings {

bool Available() {
  return SettingsManager::Instance() != nullptr;
}

GameMode Mode() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedGameMode() : GameMode::SinglePlayer;
}

bool IsOnline() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr && settings->SelectedGameMode() == GameMode::Online;
}

int32_t BoardSize() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedBoardSize() : 0;
}

void KeepBoardSize(int32_t size) {
  if (SettingsManager* settings = SettingsManager::Instance()) {
    settings->SetSelectedBoardSize(size);
    settings->Save();
  }
}

int32_t ComputerPlayerForNewGame(const std::function<int32_t()>& random) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return random();
  int32_t aiPlayer = 0;
  switch (settings->SelectedWhoStarts()) {
    case WhoStarts::Player:
      aiPlayer = 2;
      break;
    case WhoStarts::Computer:
      aiPlayer = 1;
      break;
    case WhoStarts::TakeTurns: {
      // Player 1 starts: the one who did not start the last game.
      const int32_t last = settings->LastStarter();
      // The stored starter is 1 for the human and 2 for the computer, so it is also the computer's
      // next seat. After a 1 the computer gets seat 1, begins, and 2 is stored; the next game
      // gives it seat 2 and stores 1. Any other value leaves the seat to the draw.
      aiPlayer = last == 1 ? 1 : last == 2 ? 2 : random();
      break;
    }
  }
  // Kept whatever the choice, so that taking turns goes on from the last game played.
  settings->SetLastStarter(aiPlayer == 1 ? 2 : 1);
  return aiPlayer;
}

std::string PlayerName(int32_t seat) {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->PlayerName(seat) : std::string();
}

int32_t AiLevel() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedAiLevel() : 0;
}

int32_t AiTime() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedAiTime() : 0;
}

}  // namespace Corvanta::Tessellon::BoardSceneSettings
