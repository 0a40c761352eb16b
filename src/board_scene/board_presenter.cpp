// The turn line, the score cards, the notices and the final texts.
#include "board_scene/board_presenter.h"

#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "audio/sound_effect.h"
#include "board_scene/board_scene_settings.h"
#include "common/game_mode.h"
#include "i18n/composite_format.h"
#include "i18n/i18n_manager.h"
#include "looks/looks.h"
#include "platform/image.h"
#include "platform/line_strip.h"
#include "ui/game_over_panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// An unset reference is passed over, so callers can write to a text the scene does not have
// without checking first.
void SetText(const Platform::Ref<Platform::InterfaceText>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

void SetColor(const Platform::Ref<Platform::InterfaceText>& text,
              const Platform::SwatchPtr& color) {
  if (text) text->SetColor(color);
}

const Platform::SwatchPtr& Of(Looks::Role role) {
  return Looks::SwatchOf(role);
}

// The state is compared first, so UpdateTurnLooks can call this each frame and the object is
// touched only when its state has to change.
void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// The span looks into the caller's braced list without copying it. That list lives until the end
// of the calling expression, so the span must not be kept beyond this call.
std::string Format(const std::string& format, std::initializer_list<FormatArgument> arguments) {
  return FormatText(format, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

}  // namespace

BoardPresenter::BoardPresenter(const BoardSceneReferences& references, const BoardPlay& play)
    : _references(references), _play(play) {}

void BoardPresenter::SetCatalogue(I18NManager* i18n) {
  _i18n = i18n;
}

std::string BoardPresenter::Text(const char* key) const {
  return _i18n ? _i18n->GetText(key) : std::string();
}

void BoardPresenter::UpdateScoresPanel(bool hasDrawns) {
  const Model::Board* board = _play.Board();
  if (board == nullptr) return;  // the scene was never set up (no settings store)
  const GameMode mode = BoardSceneSettings::Mode();
  // The turn belongs to a player number, while the cards go by seat. SeatOf turns one into the
  // other below.
  const int32_t current = _play.CurrentPlayer();
  // The last line is drawn and the result is coming: nobody is on turn any more.
  const bool ending = _play.BoardFull() && !_play.IsGameOver();
  // Online the turn line is left as it stands, but the scores and the highlight below are still
  // brought up to date.
  if (_i18n && mode != GameMode::Online) {
    std::string turnLine;
    if (ending) {
      turnLine = Text("GameOver");
    } else if (mode == GameMode::SinglePlayer) {
      if (current == _play.AiPlayer())
        turnLine = Text(hasDrawns ? "BoardComputerPlayAgain" : "BoardComputerTurn");
      else
        turnLine = Text(hasDrawns ? "BoardYouPlayAgain" : "BoardYourTurn");
    } else {
      // The player's number fills the format: with current 2 and a text such as "Player {0}'s
      // turn", the line reads "Player 2's turn".
      turnLine = Format(Text(hasDrawns ? "BoardPlayerPlayAgainFormat" : "BoardPlayerTurnFormat"),
                        {current});
    }
    SetText(_references.turnInfoText, std::move(turnLine));
  }

  ShowScores(_play.ScoreOfSeat(1), _play.ScoreOfSeat(2));

  // While the result is coming both cards light up, since CurrentPlayer still names someone.
  // Otherwise exactly the card whose seat matches lights up, and a seat other than 1 or 2 would
  // light neither.
  if (ending)
    LightBothSides();
  else
    SetHighlight(_play.SeatOf(current) == 1, _play.SeatOf(current) == 2);
}

void BoardPresenter::ShowScores(int32_t seat1, int32_t seat2) {
  SetText(_references.player1.score, std::to_string(seat1));
  SetText(_references.player2.score, std::to_string(seat2));
}

// The order matters: _lit is stored and the names are recoloured before UpdateCards runs, because
// UpdateCards picks each background from _lit and copies the name's paint to the ring and the
// seat's shape. Called earlier, it would leave them in the previous colours.
void BoardPresenter::SetHighlight(bool seat1Lit, bool seat2Lit) {
  _lit[0] = seat1Lit;
  _lit[1] = seat2Lit;
  using Looks::Role;
  const Platform::SwatchPtr& seat1 = Of(seat1Lit ? Role::Seat1Text : Role::WaitingText);
  const Platform::SwatchPtr& seat2 = Of(seat2Lit ? Role::Seat2Text : Role::WaitingText);
  SetColor(_references.player1.name, seat1);
  SetColor(_references.player1.score, seat1);
  SetColor(_references.player2.name, seat2);
  SetColor(_references.player2.score, seat2);
  UpdateCards();
}

// Online, or without a catalogue, the names already on the cards stay as they are.
void BoardPresenter::UpdatePlayerNames() {
  if (!_i18n) return;
  const GameMode mode = BoardSceneSettings::Mode();
  if (mode == GameMode::Online) return;
  if (mode == GameMode::SinglePlayer) {
    // The human's seat is the left card, whoever starts.
    SetText(_references.player1.name, Text("BoardPlayer"));
    SetText(_references.player2.name, Text("BoardComputer"));
    return;
  }
  const std::string player = Text("BoardPlayer");
  // Just the word comes from the catalogue and the number is part of the pattern: "Player" becomes
  // "Player 1" here and "Player 2" on the other card.
  SetText(_references.player1.name, Format("{0} 1", {player}));
  SetText(_references.player2.name, Format("{0} 2", {player}));
}

void BoardPresenter::UpdateCards() {
  const GameMode mode = BoardSceneSettings::Mode();
  const int32_t aiPlayer = _play.AiPlayer();
  for (const int32_t seat : {1, 2}) {
    const ScoreCardObjects& card = seat == 1 ? _references.player1 : _references.player2;
    // The name is the source of the card's paint, so a card without one is skipped as a whole, its
    // badge and marks included.
    if (!card.name) continue;
    // Seats count from 1 and the array from 0: seat 2 reads _lit[1].
    const bool lit = _lit[seat - 1];
    using Looks::Role;
    if (card.background)
      card.background->SetColor(Of(!lit        ? Role::WaitingCard
                                   : seat == 1 ? Role::Seat1Card
                                               : Role::Seat2Card));
    // The thinking ring and the seat's shape in the card's text colour, which reads on the
    // card's background.
    if (card.thinkingRing) card.thinkingRing->SetPaint(card.name->GetPaint());
    if (card.seatMarkText) card.seatMarkText->SetPaint(card.name->GetPaint());
    SetActive(card.seatMark, Looks::ShowsMarks(Looks::Current()));
    // Between the last line and the result the board is full but the game is not yet over, so both
    // are tested. Otherwise a card would stay marked with no move left.
    SetActive(card.turnMark, !_play.IsGameOver() && !_play.BoardFull() &&
                                 _play.SeatOf(_play.CurrentPlayer()) == seat);
    // Online the seats are the players' numbers; against the computer the human sits in seat 1.
    SetActive(card.youBadge, mode == GameMode::Online
                                 ? seat == _play.MyPlayer()
                                 : mode == GameMode::SinglePlayer && aiPlayer != -1 && seat == 1);
  }
}

void BoardPresenter::UpdateTurnLooks(bool computerThinking, float deltaTime) {
  const int32_t aiPlayer = _play.AiPlayer();
  // Without a computer AiPlayer is -1 and neither card's thinking mark is touched.
  if (aiPlayer == 1 || aiPlayer == 2) {
    const ScoreCardObjects& card =
        _play.SeatOf(aiPlayer) == 1 ? _references.player1 : _references.player2;
    if (card.name) SetActive(card.thinking, computerThinking && !_play.IsGameOver());
  }

  const Platform::Ref<Platform::SceneObject>& mark = _references.refusedMark;
  // The time runs down only while the mark shows. With frames of 0.1 seconds, the 0.45 set by
  // ShowRefusal falls below zero on the fifth frame, which hides the mark.
  if (mark && mark->ActiveSelf()) {
    _refusalLeft -= deltaTime;
    if (_refusalLeft <= 0) mark->SetActive(false);
  }
}

void BoardPresenter::TranslateHeader() {
  if (_i18n && _references.headerText)
    _i18n->TranslateTextElement(*_references.headerText, "GameTitle");
}

// Any AiPlayer other than 1 gives the text that the human starts, also -1. That does no harm in
// ShowStartNotice, which leaves before this call when there is no computer.
void BoardPresenter::TranslateTurnNotices() {
  if (!_i18n) return;
  if (_references.startNoticeText)
    _i18n->TranslateTextElement(*_references.startNoticeText,
                                _play.AiPlayer() == 1 ? "ComputerStartsText" : "YouStartText");
  for (const ScoreCardObjects* card : {&_references.player1, &_references.player2})
    if (card->youBadgeText) _i18n->TranslateTextElement(*card->youBadgeText, "YouMarkText");
}

void BoardPresenter::TranslateEndOfGameControls() {
  if (!_i18n) return;
  if (_references.resultButtonText)
    _i18n->TranslateTextElement(*_references.resultButtonText, "ShowResultButton");
  if (_references.viewBoardButtonText)
    _i18n->TranslateTextElement(*_references.viewBoardButtonText, "ViewBoardButton");
}

// The text is translated before the notice appears, so it fits the language and the starter of
// this game. The reference is tested again after the wait because the scene may have dropped the
// object in those 1.8 seconds.
Platform::Sequence BoardPresenter::ShowStartNotice() {
  if (!_references.startNotice || _play.AiPlayer() == -1) co_return;
  TranslateTurnNotices();
  _references.startNotice->SetActive(true);
  co_await Platform::WaitSeconds(kStartNoticeSeconds);
  if (_references.startNotice) _references.startNotice->SetActive(false);
}

// The mark sits at the end of the line and its stroke runs back to the start, both flattened to z
// 0. If the two places are equal, the stroke has no length and just the mark is seen.
void BoardPresenter::ShowRefusal(Platform::Vector3 from, Platform::Vector3 at) {
  const Platform::Ref<Platform::SceneObject>& mark = _references.refusedMark;
  if (!mark) return;
  mark->SetPosition({at.x, at.y, 0});
  if (Platform::LineStrip* stroke = _references.refusedStroke.Get()) {
    stroke->SetPositionCount(2);
    stroke->SetPosition(0, {from.x, from.y, 0});
    stroke->SetPosition(1, {at.x, at.y, 0});
  }
  // Set anew on each refusal, so a second one while the mark still shows gets the full time again
  // instead of what the first had left.
  _refusalLeft = kRefusalSeconds;
  mark->SetActive(true);
}

std::string BoardPresenter::TurnLine() const {
  return _references.turnInfoText ? _references.turnInfoText->Text() : std::string();
}

void BoardPresenter::SetTurnLine(const std::string& text) {
  SetText(_references.turnInfoText, text);
}

void BoardPresenter::ShowTurnLine(bool show) {
  if (_references.turnInfoText) _references.turnInfoText->Object().SetActive(show);
}

// Composes the texts without writing to the scene, so AnnounceResult and RefreshFinalTexts show
// the same result. Without a board the texts are empty and the reason stays at its default,
// "WinByScore".
BoardPresenter::FinalTexts BoardPresenter::ComposeFinalTexts() const {
  FinalTexts texts;
  const Model::Board* board = _play.Board();
  if (board == nullptr) return texts;
  // These scores go by player number, as AiPlayer does, so the winner can be compared with it
  // directly. The scores handed to the panel go by seat instead.
  const int32_t p1 = board->Player1Score();
  const int32_t p2 = board->Player2Score();
  const int32_t aiPlayer = _play.AiPlayer();
  const std::string gameOver = Text("GameOver");

  // A draw also gives 2 here, so each use below tests p1 == p2 as well. With 3 to 6 and the
  // computer as player 2, w is 2, computerWon is true and the reason is "LossByScore"; with the
  // computer as player 1, the same scores give "YouWon" and "WinByScore".
  const int32_t w = p1 > p2 ? 1 : 2;
  if (BoardSceneSettings::Mode() == GameMode::SinglePlayer) {
    const bool computerWon = p1 != p2 && w == aiPlayer;
    texts.winner = Text(p1 == p2 ? "MatchDrawn" : computerWon ? "ComputerWon" : "YouWon");
    // The rows follow the seats: the human's first.
    texts.label1 = Text("YourScore");
    texts.label2 = Text("ComputerScore");
    texts.reasonKey = p1 == p2 ? "DrawByScore" : computerWon ? "LossByScore" : "WinByScore";
  } else {
    texts.winner = p1 == p2 ? Text("MatchDrawn") : Format(Text("PlayerWonFormat"), {w});
    texts.label1 = Format(Text("PlayerScoreFormat"), {1});
    texts.label2 = Format(Text("PlayerScoreFormat"), {2});
    texts.reasonKey = p1 == p2 ? "DrawByScore" : "WinByScore";
  }
  // With "Game over" and "Player 1 won" the line reads "Game over. Player 1 won.", so the
  // catalogue's texts should not end in a full stop.
  texts.turnLine = Format("{0}. {1}.", {gameOver, texts.winner});
  return texts;
}

void BoardPresenter::AnnounceResult() {
  const Model::Board* board = _play.Board();
  // The online mode gets no texts, sound or panel from here.
  if (BoardSceneSettings::Mode() == GameMode::Online || board == nullptr) return;

  const FinalTexts texts = ComposeFinalTexts();
  SetText(_references.turnInfoText, texts.turnLine);

  PlaySoundEffect(SoundEffects::END_GAME);
  if (_references.gameOverPanel)
    _references.gameOverPanel->ShowPanel(texts.winner, texts.label1, texts.label2,
                                         _play.ScoreOfSeat(1), _play.ScoreOfSeat(2),
                                         texts.reasonKey);
}

// Scores and highlight are renewed in each mode, while the texts are composed again for local
// games only. The panel gets the same values as in AnnounceResult, but through FillLocal and
// without the sound, since the end has already been announced.
void BoardPresenter::RefreshFinalTexts() {
  const Model::Board* board = _play.Board();
  if (board == nullptr) return;
  ShowScores(_play.ScoreOfSeat(1), _play.ScoreOfSeat(2));
  LightBothSides();
  if (BoardSceneSettings::Mode() == GameMode::Online) return;  // the online end writes no result

  const FinalTexts texts = ComposeFinalTexts();
  SetText(_references.turnInfoText, texts.turnLine);
  if (_references.gameOverPanel) {
    _references.gameOverPanel->FillLocal(texts.winner, texts.label1, texts.label2,
                                         _play.ScoreOfSeat(1), _play.ScoreOfSeat(2),
                                         texts.reasonKey);
    _references.gameOverPanel->InitializeLanguageStrings();
  }
}

}  // namespace Corvanta::Tessellon
