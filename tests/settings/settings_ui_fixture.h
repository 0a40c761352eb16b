#pragma once
// A headless application whose scene 0 carries the long-lived managers (settings store, text
// catalogue, sound manager) and, created after them, a settings panel with its toggles and
// four pickers laid out at the paths the panel expects, as a scene's data would hold them.
// The preferences live in a file of a fresh folder, so a test can see what was flushed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/language_code.h"
#include "platform/application.h"
#include "platform/headless/headless_backend.h"
#include "platform/picture.h"
#include "platform/scene_object.h"
#include "settings_ui/settings_panel_controller.h"

namespace Corvanta::Tessellon::Testing {

// What the preferences hold when the scene opens; unset fields leave a key absent.
struct StoredSettings {
  std::optional<bool> music = std::nullopt;
  std::optional<bool> effects = std::nullopt;
  std::optional<int> boardSize = std::nullopt;
  std::optional<int> aiTime = std::nullopt;
  std::optional<int> aiLevel = std::nullopt;
  std::optional<LanguageCode> language = std::nullopt;
  std::optional<bool> darkTheme = std::nullopt;
  std::optional<bool> colorBlind = std::nullopt;
  std::optional<bool> reducedMotion = std::nullopt;
};

struct Managers {
  bool settingsStore = true;
  bool textCatalogue = true;
};

class SettingsUiFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens scene 0 on `stored`, with the managers asked for and the settings panel, and runs
  // one frame. The panel is closed before that frame, as every scene closes it when it
  // starts, unless `closedAtStart` is false.
  void OpenScene(const StoredSettings& stored = {}, Managers managers = {},
                 bool closedAtStart = true);

  Platform::Application& App() { return *_app; }
  Platform::Headless::HeadlessBackend& Backend() { return _backend; }
  SettingsPanelController& Panel();
  Platform::SceneObject& PanelObject();
  // ShowPanel, then one frame.
  void Open();
  // Cancel, then frames until the hide tween has deactivated the panel.
  void CancelAndClose();
  // Frames until the panel's object is inactive (its hide tween has ended).
  void RunUntilClosed();

  // The interface text at `path` below the panel.
  std::string TextBelowPanel(const std::string& path);
  // The field text of a picker.
  static std::string FieldText(const ComboBox& picker);
  // The item texts of a picker, items 1 to 3.
  static std::vector<std::string> ItemTexts(const ComboBox& picker);
  // Presses item `item` (1 to 3) of a picker, as the player does.
  static void PressItem(const ComboBox& picker, int item);

  // Clicks (BUTTON_CLICK) played since the scene opened or the last ForgetSounds.
  int Clicks();
  void ForgetSounds();
  bool MusicPlaying();

  // The preferences file as flushed last (an empty object before any flush).
  nlohmann::json StoredFile();

  // Stand-in flag pictures registered under the flags' resource paths.
  Platform::PicturePtr _englishFlag, _spanishFlag, _frenchFlag;

 private:
  std::filesystem::path _dir;
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
};

// Builds a picker of type T below `parent` at "<name>/ComboBox": the field, the closed item
// list with three items that call OnSelect with `itemValues`, and the picker itself.
template <class T>
T& BuildPicker(Platform::SceneObject& parent, const std::string& name,
               const std::vector<int>& itemValues);

}  // namespace Corvanta::Tessellon::Testing
