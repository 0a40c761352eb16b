/*
 * Opens, closes and queries the board scene's five panels through the scene references. A
 * reference may be empty, and showing or hiding such a panel does nothing. Panels are normally
 * hidden by their own HidePanel; only CloseAtStart switches the objects off directly. The queries
 * read the panels' state afresh, so no open flag is stored here.
 */
#include "board_scene/board_panels.h"

#include "settings_ui/settings_panel_controller.h"
#include "ui/exit_panel_controller.h"
#include "ui/game_over_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"
#include "ui/restart_panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Relies on IsOpen giving false for a null panel, since callers pass the reference's raw pointer.
void HideIfOpen(PanelController* panel) {
  if (IsOpen(panel)) panel->HidePanel();
}

// A template because the panels have different types; it bypasses HidePanel and so runs none of a
// panel's own closing steps.
template <class Panel>
void Close(const Platform::Ref<Panel>& panel) {
  if (panel) panel->Object().SetActive(false);
}

}  // namespace

void BoardPanels::CloseAtStart() {
  Close(_references.settingsPanel);
  Close(_references.exitPanel);
  Close(_references.loadingPanel);
  Close(_references.gameOverPanel);
  Close(_references.restartPanel);
}

bool BoardPanels::IsPanelShown() const {
  return IsOpen(_references.exitPanel.Get()) || IsOpen(_references.settingsPanel.Get()) ||
         IsOpen(_references.loadingPanel.Get()) || IsOpen(_references.gameOverPanel.Get()) ||
         IsOpen(_references.restartPanel.Get());
}

void BoardPanels::HideAllPanels() {
  HideIfOpen(_references.exitPanel.Get());
  HideIfOpen(_references.settingsPanel.Get());
  HideIfOpen(_references.loadingPanel.Get());
  HideIfOpen(_references.gameOverPanel.Get());
  HideIfOpen(_references.restartPanel.Get());
}

bool BoardPanels::IsExitOpen() const {
  return IsOpen(_references.exitPanel.Get());
}

bool BoardPanels::IsSettingsOpen() const {
  return IsOpen(_references.settingsPanel.Get());
}

bool BoardPanels::IsRestartOpen() const {
  return IsOpen(_references.restartPanel.Get());
}

bool BoardPanels::IsGameOverOpen() const {
  return IsOpen(_references.gameOverPanel.Get());
}

void BoardPanels::ShowSettings() {
  if (_references.settingsPanel) _references.settingsPanel->ShowPanel();
}

void BoardPanels::HideSettings() {
  if (_references.settingsPanel) _references.settingsPanel->HidePanel();
}

// False also when the scene has no settings panel.
bool BoardPanels::CloseSettingsList() {
  return _references.settingsPanel && _references.settingsPanel->CloseOpenList();
}

// The question is chosen before the panel is shown, so that it opens with the right text.
void BoardPanels::ShowExit(bool gameKept) {
  if (!_references.exitPanel) return;
  _references.exitPanel->SetQuestionKey(gameKept ? "LeaveKeptGameText" : "LeaveGameText");
  _references.exitPanel->ShowPanel();
}

void BoardPanels::HideExit() {
  if (_references.exitPanel) _references.exitPanel->HidePanel();
}

void BoardPanels::ShowLoading() {
  if (_references.loadingPanel) _references.loadingPanel->ShowPanel();
}

void BoardPanels::ShowGameOver() {
  if (_references.gameOverPanel) _references.gameOverPanel->ShowPanel();
}

void BoardPanels::HideGameOver() {
  if (_references.gameOverPanel) _references.gameOverPanel->HidePanel();
}

// The reference has the exit panel's type, so the cast finds out whether it is a real restart
// panel. A plain exit panel is just shown, and `declined` is then dropped; a null reference takes
// neither branch.
void BoardPanels::ShowRestartQuestion(std::function<void()> declined) {
  ExitPanelController* panel = _references.restartPanel.Get();
  if (auto* restart = dynamic_cast<RestartPanelController*>(panel))
    restart->AskRestart(std::move(declined));
  else if (panel != nullptr)
    panel->ShowPanel();
}

// Goes through the panel's own cancel handler rather than HidePanel, so that a refusal from here
// takes the same path as its button.
void BoardPanels::CancelRestart() {
  if (_references.restartPanel) _references.restartPanel->CancelButton();
}

}  // namespace Corvanta::Tessellon
