#pragma once
// The main menu's offer to continue the game in progress: the "ContinueButton" object is shown
// when the settings folder holds a saved game, and a press starts the board scene in the saved
// game's mode, which then continues it. A save that cannot be used is set aside with a warning
// (the debug log, and a notice under the button). Main thread only.
#include <optional>

#include "common/game_mode.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon {

class MainMenuSceneController;

class ContinueGameController : public Platform::Component {
 public:
  void SetMenu(MainMenuSceneController* menu) { _menu = menu; }

  // The button's handler.
  void Continue();
  // Whether a saved game is offered.
  bool Offered() const { return _mode.has_value(); }

  // The button's caption in the language in force.
  void InitializeLanguageStrings();

  void OnStart() override;
  // Follows a language chosen in the settings panel.
  void OnFrame() override;

 private:
  std::optional<int32_t> _language;  // of the caption
  Platform::Ref<MainMenuSceneController> _menu;
  std::optional<GameMode> _mode;
  std::optional<SavedGame> _game;  // the game offered
};

}  // namespace Corvanta::Tessellon
