#pragma once
// The board scene's result panel: a winner line, a win reason, and a label and a value per
// player. The local form is called at the end of a game on one device; the online form takes
// the online layer's records. The panel finds its objects and sets its button texts when it is
// created (the scene holds it active until the board scene's set-up closes it), and again on
// the first call of a form if that has not happened yet. Main thread only.
#include <cstdint>
#include <string>

#include "online/game_over.h"
#include "online/match_created.h"
#include "platform/interface_text.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

class I18NManager;

class GameOverPanelController : public PanelController {
 public:
  using PanelController::ShowPanel;

  void OnCreate() override;

  void InitializeGui();
  // Button texts in the language in force now; the panel does not follow later changes.
  void InitializeLanguageStrings();

  // The local form: the main menu and restart buttons, the winner line as given, the reason
  // from the scores, the two labels and scores.
  // `reasonKey` names how the game was decided; none: a win or a draw by score.
  void ShowPanel(const std::string& winnerText, const std::string& player1Text,
                 const std::string& player2Text, int32_t score1, int32_t score2,
                 const char* reasonKey = nullptr);
  // The local form's texts alone, leaving the panel open or closed as it is: how the board
  // scene rewrites the result in a new language after the end.
  void FillLocal(const std::string& winnerText, const std::string& player1Text,
                 const std::string& player2Text, int32_t score1, int32_t score2,
                 const char* reasonKey = nullptr);
  // The online form: nothing happens without `info`. A missing match, player or player name
  // reads as an empty name.
  void ShowPanel(const SharedModel::GameOver* info, const SharedModel::MatchCreated* match);

 private:
  void EnsureStarted();
  std::string Text(const char* key) const;

  Platform::Ref<I18NManager> _i18n;
  Platform::Ref<Platform::InterfaceText> _winnerText;
  Platform::Ref<Platform::InterfaceText> _winReasonText;
  Platform::Ref<Platform::InterfaceText> _winReasonValue;
  Platform::Ref<Platform::InterfaceText> _player1RatingText;
  Platform::Ref<Platform::InterfaceText> _player1RatingValue;
  Platform::Ref<Platform::InterfaceText> _player2RatingText;
  Platform::Ref<Platform::InterfaceText> _player2RatingValue;
  Platform::Ref<Platform::SceneObject> _onlineButtons;
  Platform::Ref<Platform::SceneObject> _normalButtons;
  bool _started = false;
};

// A rating change with an explicit sign: 12 gives "+12", -8 gives "-8", 0 gives "0".
std::string FormatRatingDelta(int32_t delta);

}  // namespace Corvanta::Tessellon
