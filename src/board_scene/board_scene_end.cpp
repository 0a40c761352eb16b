// The end of the game as the player sees it: the last line and its boxes stay in view for a
// moment before the result is announced; the game-over panel can be moved aside to look at the
// final board and brought back; a refresh of the texts after the end writes the result again
// in the language in force instead of a turn in a game that is over.
#include <string>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_controller.h"
#include "common/game_mode.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "platform/application.h"
#include "settings/settings_manager.h"
#include "ui/game_over_panel_controller.h"
#include "ui/panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

GameMode CurrentMode() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->SelectedGameMode() : GameMode::SinglePlayer;
}

std::string Format(const std::string& format, std::initializer_list<FormatArgument> arguments) {
  return FormatText(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

}  // namespace

bool BoardSceneController::LastLineShownLongEnough() {
  // Counted only in frames of play: while a panel is open or a key was handled, the pause
  // waits with the rest of the game.
  if (_endPauseLeft < 0)
    _endPauseLeft = kLastLineSeconds;
  else
    _endPauseLeft -= App().DeltaTime();
  return _endPauseLeft <= 0;
}

BoardSceneController::FinalTexts BoardSceneController::ComposeFinalTexts() const {
  FinalTexts texts;
  if (!_board) return texts;
  const int32_t p1 = _board->Player1Score();
  const int32_t p2 = _board->Player2Score();
  auto text = [this](const char* key) { return _i18n ? _i18n->GetText(key) : std::string(); };
  const std::string gameOver = text("GameOver");

  if (CurrentMode() == GameMode::SinglePlayer) {
    const int32_t w = p1 > p2 ? 1 : 2;
    texts.winner = text(p1 == p2 ? "MatchDrawn" : w == _aiPlayer ? "ComputerWon" : "YouWon");
    texts.turnLine = Format("{0}. {1}.", {gameOver, texts.winner});
    texts.label1 = text(_aiPlayer == 1 ? "ComputerScore" : "YourScore");
    texts.label2 = text(_aiPlayer == 2 ? "ComputerScore" : "YourScore");
  } else {
    if (p1 == p2) {
      texts.winner = text("MatchDrawn");
      texts.turnLine = Format("{0}. {1}.", {gameOver, texts.winner});
    } else {
      texts.winner = Format(text("PlayerWonFormat"), {p1 > p2 ? 1 : 2});
      texts.turnLine = gameOver + ". " + texts.winner;  // no closing full stop
    }
    texts.label1 = Format(text("PlayerScoreFormat"), {1});
    texts.label2 = Format(text("PlayerScoreFormat"), {2});
  }
  return texts;
}

void BoardSceneController::RefreshFinalTexts() {
  if (!_board) return;
  if (_player1ScoreText) _player1ScoreText->SetText(std::to_string(_board->Player1Score()));
  if (_player2ScoreText) _player2ScoreText->SetText(std::to_string(_board->Player2Score()));
  SetHighlight(_player1Color, _player2Color);
  if (CurrentMode() == GameMode::Online) return;  // the online end writes no result

  const FinalTexts texts = ComposeFinalTexts();
  if (_turnInfoText) _turnInfoText->SetText(texts.turnLine);
  if (_gameOverPanel) {
    _gameOverPanel->FillLocal(texts.winner, texts.label1, texts.label2, _board->Player1Score(),
                              _board->Player2Score());
    _gameOverPanel->InitializeLanguageStrings();
  }
}

void BoardSceneController::TranslateEndOfGameControls() {
  if (!_i18n) return;
  _i18n->TranslateTextElement("/CanvasFront/ResultButton/Text", "ShowResultButton");
  _i18n->TranslateTextElement("/CanvasFront/GameOverPanel/Table/Content/ViewBoardButton/Text",
                              "ViewBoardButton");
}

void BoardSceneController::ShowFinalBoard() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (IsOpen(_gameOverPanel.Get())) _gameOverPanel->HidePanel();
}

void BoardSceneController::ShowResult() {
  PlaySoundEffect(SoundEffects::BUTTON_CLICK);
  if (!_isGameOver || CurrentMode() == GameMode::Online || !_gameOverPanel) return;
  if (IsPanelShown()) return;  // another panel is in front: the result waits behind it
  _gameOverPanel->ShowPanel();
}

void BoardSceneController::UpdateResultButton() {
  if (!_resultButton) return;
  const bool show =
      _isGameOver && CurrentMode() != GameMode::Online && !IsPanelShown() && !IsReviewOpen();
  if (_resultButton->ActiveSelf() != show) _resultButton->SetActive(show);
}

}  // namespace Corvanta::Tessellon
