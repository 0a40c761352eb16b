#pragma once
// A headless application whose scene 0 is the real main menu scene. Scene 2 is a stand-in
// board scene (one object, "StandInBoard") unless a test registers the real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "main_menu/main_menu_scene_controller.h"
#include "platform/application.h"
#include "platform/headless/headless_backend.h"

namespace Corvanta::Tessellon::Testing {

enum class PanelState { Closed, Shown, Hiding };

// Panel paths, in the order HideAllPanels visits them.
inline constexpr const char* kHowToPlayPanel = MainMenuSceneController::kHowToPlayPanelPath;
inline constexpr const char* kExitPanel = MainMenuSceneController::kExitPanelPath;
inline constexpr const char* kSettingsPanel = MainMenuSceneController::kSettingsPanelPath;
inline constexpr const char* kLoadingPanel = MainMenuSceneController::kLoadingPanelPath;

class MainMenuFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the settings a test starts from, opens scene 0 and runs its first frame.
  void OpenMenu(bool soundEffects = true);

  Platform::Scene& Scene() { return _app->CurrentScene(); }
  MainMenuSceneController& Controller();
  PanelState StateOf(const char* panelPath);
  bool IsStandInBoard();
  // Whether the log-in scene's stand-in has been loaded.
  bool IsStandInLogin();

  // One frame with the key (or both keys) going down.
  void PressBack();
  void PressMenu();
  // Clicks the button at `path` and runs one frame.
  void Click(const std::string& path);
  // Frames until every hiding panel has finished hiding.
  void FinishHiding() { RunSeconds(0.5); }
  void RunSeconds(double seconds);

  // How many times the button click has sounded.
  int Clicks();
  std::vector<std::string> Errors();
  // Live (not destroyed) root objects named `name`.
  int RootObjectsNamed(const std::string& name);

  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

}  // namespace Corvanta::Tessellon::Testing
