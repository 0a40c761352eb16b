// The score panel, the player names and the end of the game.
#include <array>
#include <string>

#include "ads/admob_manager.h"
#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "settings/settings_manager.h"
#include "ui/game_over_panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Writes the turn line, the scores and the names, and closes the game. UpdateScoresPanel reads the
// board and _currentPlayer afresh on each call, so ApplyMove calls it after the turn has been
// settled. GameOver is reached from OnFrame once the last line has been shown, or through the
// queue when an online match ends. Offline it takes its wording from ComposeFinalTexts, which
// RefreshFinalTexts uses as well, so both give the same result.
GameMode CurrentMode() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedGameMode() : GameMode::SinglePlayer;
}

// An absent text element is skipped, so callers need not test each reference.
void SetText(const Platform::Ref<Platform::InterfaceText>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SetColor(const Platform::Ref<Platform::InterfaceText>& text, Platform::Color color) {
  if (text) text->SetColor(color);
}

std::string Format(const std::string& format, std::initializer_list<FormatArgument> arguments) {
  return FormatText(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

}  // namespace

// hasDrawns is true when the last line completed a square and the same player goes on. With the
// computer as player 2 and 2 to move, false picks "BoardComputerTurn" and true
// "BoardComputerPlayAgain".
void BoardSceneController::UpdateScoresPanel(bool hasDrawns) {
  if (!_board) return;  // the scene was never set up (no settings store)
  const GameMode mode = CurrentMode();
  // Online, the turn text is left as it stands; the scores and the highlight below are still
  // updated.
  if (_i18n && mode != GameMode::Online) {
    std::string turnLine;
    if (mode == GameMode::SinglePlayer) {
      if (_currentPlayer == _aiPlayer)
        turnLine = _i18n->GetText(hasDrawns ? "BoardComputerPlayAgain" : "BoardComputerTurn");
      else
        turnLine = _i18n->GetText(hasDrawns ? "BoardYouPlayAgain" : "BoardYourTurn");
    } else {
      turnLine =
          Format(_i18n->GetText(hasDrawns ? "BoardPlayerPlayAgainFormat" : "BoardPlayerTurnFormat"),
                 {_currentPlayer});
    }
    SetText(_turnInfoText, std::move(turnLine));
  }

  SetText(_player1ScoreText, std::to_string(_board->Player1Score()));
  SetText(_player2ScoreText, std::to_string(_board->Player2Score()));

  if (_currentPlayer == 1)
    SetHighlight(_player1Color, _disabledColor);
  else
    SetHighlight(_disabledColor, _player2Color);
}

// Sets name and score of a player together. During play one side gets the disabled colour; at the
// end both get their own, as nobody is to move.
void BoardSceneController::SetHighlight(Platform::Color player1, Platform::Color player2) {
  SetColor(_player1Text, player1);
  SetColor(_player1ScoreText, player1);
  SetColor(_player2Text, player2);
  SetColor(_player2ScoreText, player2);
  UpdateCards();
}

void BoardSceneController::UpdatePlayerNames() {
  if (!_i18n) return;
  const GameMode mode = CurrentMode();
  if (mode == GameMode::Online) return;
  if (mode == GameMode::SinglePlayer) {
    const std::string computer = _i18n->GetText("BoardComputer");
    const std::string player = _i18n->GetText("BoardPlayer");
    // The computer may hold either side: with _aiPlayer 1 its name goes first, otherwise second.
    SetText(_player1Text, _aiPlayer == 1 ? computer : player);
    SetText(_player2Text, _aiPlayer == 1 ? player : computer);
    return;
  }
  const std::string player = _i18n->GetText("BoardPlayer");
  // The number is added outside the translated word, so "Player" becomes "Player 1" and one text
  // serves both names.
  SetText(_player1Text, Format("{0} 1", {player}));
  SetText(_player2Text, Format("{0} 2", {player}));
}

void BoardSceneController::GameOver() {
  // Set first, since OnFrame, ShowResult and the exit handling all take the game as finished from
  // this flag.
  _isGameOver = true;

  if (AdmobManager* ads = AdmobManager::Instance()) {
    auto interstitial = ads->Interstitial();
    if (interstitial && interstitial->IsLoaded())
      interstitial->Show();
    else
      ads->LoadInterstitial();
  }

  // No newer line will follow to do this, so the last one gives up its player's colour here.
  if (_lastMovementRenderer) _lastMovementRenderer->SetMaterial(_neutralLineMaterial);
  SetHighlight(_player1Color, _player2Color);

  const GameMode mode = CurrentMode();
  // An online end stops here, without result text, sound or panel. The board test matters because
  // a queued action can arrive when no board was set up.
  if (mode == GameMode::Online || !_board) return;

  const FinalTexts texts = ComposeFinalTexts();
  SetText(_turnInfoText, texts.turnLine);

  PlaySoundEffect(SoundEffects::END_GAME);
  if (_gameOverPanel)
    _gameOverPanel->ShowPanel(texts.winner, texts.label1, texts.label2, _board->Player1Score(),
                              _board->Player2Score());
}

}  // namespace Corvanta::Tessellon
