#pragma once
// The confirmation asked before leaving a scene. Yes either quits the application (no back
// scene) or leaves through the panel's own scene change, which shows the scene's loading panel
// and runs the exit action, if one was given, just before the load. Main thread only.
#include <functional>
#include <string>
#include <utility>

#include "common/scenes.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class ExitPanelController : public PanelController {
 public:
  using ExitAction = std::function<void()>;

  // Scene data: where yes leads (Unknown: quit) and the object of the scene's loading panel.
  void SetBackScene(Scenes scene) { _backScene = scene; }
  Scenes BackScene() const { return _backScene; }
  void SetLoadingPanel(Platform::SceneObject* loadingPanel) { _loadingPanel = loadingPanel; }
  // The key of the question the panel asks (by default the question before quitting), read at
  // every show: the owner says what yes will do.
  void SetQuestionKey(std::string key) { _questionKey = std::move(key); }

  // Refreshes the texts, then shows the panel. A stored exit action is kept.
  void ShowPanel() override;
  // Stores `exitAction`, then shows the panel.
  void ShowPanel(ExitAction exitAction);

  // The yes button.
  void AcceptExit();
  // The no button.
  virtual void CancelButton();

  void InitializeLanguageStrings();

 private:
  Platform::Sequence LoadLevel(Scenes level);

  Scenes _backScene = Scenes::Unknown;
  std::string _questionKey = "ExitGameText";
  Platform::Ref<Platform::SceneObject> _loadingPanel;
  ExitAction _exitAction;
};

}  // namespace Corvanta::Tessellon
