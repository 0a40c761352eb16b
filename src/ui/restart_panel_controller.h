#pragma once
// The question asked before a game in progress is thrown away for a new one (the restart
// button, or a new board size saved in mid-game): the exit panel's look and buttons, with its
// own question; yes reloads the board scene through the panel's scene change. Main thread only.
#include "ui/exit_panel_controller.h"

namespace Corvanta::Tessellon {

class RestartPanelController : public ExitPanelController {
 public:
  // The exit panel's texts, then the restart question in place of the exit question.
  void ShowPanel() override;
  using ExitPanelController::ShowPanel;
  // Asks, and runs `declined` if the answer is no (the no button or the back key): what
  // brought the question up is undone, a saved board size put back.
  void AskRestart(std::function<void()> declined);
  // The no button: the declined action once, then the exit panel's no.
  void CancelButton() override;

 private:
  std::function<void()> _declined;
};

}  // namespace Corvanta::Tessellon
