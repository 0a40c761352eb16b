#pragma once
// The panel shown while a scene change runs. It has no texts of its own.
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class LoadingPanelController : public PanelController {
 public:
  void ShowPanel() override { PanelController::ShowPanel(); }
};

}  // namespace Corvanta::Tessellon
