#pragma once
// The board scene's pop-up panels: settings, exit, loading, game over and the restart question.
// A panel counts as open while its object is active. Main thread only.
#include <functional>

#include "board_scene/board_scene_references.h"

namespace Corvanta::Tessellon {

class BoardPanels {
 public:
  explicit BoardPanels(const BoardSceneReferences& references) : _references(references) {}

  // Makes every panel's object inactive: they start closed, whatever the scene held.
  void CloseAtStart();
  // Whether the exit, settings, loading, game-over or restart panel is open.
  bool IsPanelShown() const;
  void HideAllPanels();
  bool IsExitOpen() const;
  bool IsSettingsOpen() const;
  bool IsRestartOpen() const;
  bool IsGameOverOpen() const;
  void ShowSettings();
  void HideSettings();
  // Closes an open list of the settings' pickers; whether one was open.
  bool CloseSettingsList();
  // The exit question, saying whether the game is kept for later.
  void ShowExit(bool gameKept);
  void HideExit();
  void ShowLoading();
  void ShowGameOver();
  void HideGameOver();
  // `declined` runs if the player answers no.
  void ShowRestartQuestion(std::function<void()> declined = nullptr);
  // The restart question's No.
  void CancelRestart();

 private:
  const BoardSceneReferences& _references;
};

}  // namespace Corvanta::Tessellon
