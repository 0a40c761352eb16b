// Who is who and whose turn, as the player sees it: card backgrounds that keep the texts
// readable, the mark of the card on turn and of the human's card, the computer's thinking
// mark, the notice of who begins, the mark of a refused line and the restart question.
#include <string>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_cards.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "platform/image.h"
#include "platform/line_strip.h"
#include "settings/settings_manager.h"
#include "ui/exit_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Without a settings store the mode counts as single player, so the human's badge then depends on
// _aiPlayer alone.
GameMode CurrentMode() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedGameMode() : GameMode::SinglePlayer;
}

// The card is the parent object of the player's name text; an empty reference gives null, which
// the callers accept.
Platform::SceneObject* CardOf(const Platform::Ref<Platform::InterfaceText>& name) {
  return name ? name->Object().Parent() : nullptr;
}

void SetChildActive(Platform::SceneObject* card, const char* child, bool active) {
  if (card == nullptr) return;
  // A missing child is skipped, and SetActive is called only on a real change, so repeated calls
  // leave a settled object alone.
  if (Platform::SceneObject* object = card->Find(child))
    if (object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

bool BoardSceneController::IsGameInProgress() const {
  // Also needs _lastMovementRenderer to be set; until then AskBeforeRestart puts no question.
  return _board && !_isGameOver && _lastMovementRenderer;
}

void BoardSceneController::UpdateCards() {
  const GameMode mode = CurrentMode();
  const int32_t players[] = {1, 2};
  for (int32_t player : players) {
    const auto& name = player == 1 ? _player1Text : _player2Text;
    Platform::SceneObject* card = CardOf(name);
    if (card == nullptr) continue;
    // The background is derived from the name's current colour, so the cards need another update
    // after that colour changes.
    if (auto* image = card->Find<Platform::Image>())
      image->SetColor(ScoreCards::BackgroundFor(name->GetColor()));
    SetChildActive(card, "TurnMark", !_isGameOver && _currentPlayer == player);
    // With _aiPlayer at 2 the badge goes to player 1; at -1 neither card gets it.
    SetChildActive(card, "YouBadge",
                   mode == GameMode::SinglePlayer && _aiPlayer != -1 && player != _aiPlayer);
  }
}

void BoardSceneController::UpdateTurnLooks() {
  // Null when neither player is the computer, which SetChildActive ignores.
  Platform::SceneObject* computerCard = _aiPlayer == 1   ? CardOf(_player1Text)
                                        : _aiPlayer == 2 ? CardOf(_player2Text)
                                                         : nullptr;
  SetChildActive(computerCard, "Thinking", _isAIPlaying && !_isGameOver);

  if (_refusedMark && _refusedMark->ActiveSelf()) {
    // Counts down by frame time and only while the mark is shown, so this method has to run once
    // per frame for the mark to last its full time.
    _refusalLeft -= App().DeltaTime();
    if (_refusalLeft <= 0) _refusedMark->SetActive(false);
  }
}

Platform::Sequence BoardSceneController::ShowStartNotice() {
  if (!_startNotice || _aiPlayer == -1) co_return;
  // The text depends on _aiPlayer, so it is set just before the notice appears.
  TranslateTurnNotices();
  _startNotice->SetActive(true);
  co_await Platform::WaitSeconds(kStartNoticeSeconds);
  // The notice may have gone during the wait, hence the second test.
  if (_startNotice) _startNotice->SetActive(false);
}

void BoardSceneController::TranslateTurnNotices() {
  if (!_i18n) return;
  _i18n->TranslateTextElement("/CanvasFront/StartNotice/Text",
                              _aiPlayer == 1 ? "ComputerStartsText" : "YouStartText");
  // Both badges are translated, including a hidden one, since UpdateCards can show either.
  for (const char* card : {"Player1ScorePanel", "Player2ScorePanel"})
    _i18n->TranslateTextElement(std::string("/CanvasFront/Scores/") + card + "/YouBadge/Text",
                                "YouMarkText");
}

void BoardSceneController::ShowRefusal(Platform::Vector3 from, Platform::Vector3 at) {
  if (!_refusedMark) return;
  // The mark sits at the far end of the refused line, and its stroke runs back to the start, all
  // flattened to z 0.
  _refusedMark->SetPosition({at.x, at.y, 0});
  if (auto* stroke = _refusedMark->Find<Platform::LineStrip>()) {
    stroke->SetPositionCount(2);
    stroke->SetPosition(0, {from.x, from.y, 0});
    stroke->SetPosition(1, {at.x, at.y, 0});
  }
  // A refusal while the mark is still showing moves it and starts the time again in full.
  _refusalLeft = kRefusalSeconds;
  _refusedMark->SetActive(true);
}

bool BoardSceneController::AskBeforeRestart() {
  if (!IsGameInProgress() || !_restartPanel) return false;
  // The other panels are hidden before the question is shown, so that it is the last change made.
  HideAllPanels();
  _restartPanel->ShowPanel();
  // True tells the caller that the question is now on screen; false means that none was put.
  return true;
}

}  // namespace Corvanta::Tessellon
