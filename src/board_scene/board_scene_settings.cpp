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

int32_t AiLevel() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedAiLevel() : 0;
}

int32_t AiTime() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedAiTime() : 0;
}

}  // namespace Corvanta::Tessellon::BoardSceneSettings
