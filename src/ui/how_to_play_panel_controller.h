#pragma once
// The panel that explains the rules. Its texts are refreshed each time it is shown.
#include "platform/interface_text.h"
#include "platform/ref.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class HowToPlayPanelController : public PanelController {
 public:
  void OnStart() override;
  void ShowPanel() override;
  void InitializeLanguageStrings();

 private:
  Platform::Ref<Platform::InterfaceText> _howToPlayTitle;
  Platform::Ref<Platform::InterfaceText> _howToPlayContent;
};

}  // namespace Corvanta::Tessellon
