/*
 * Keeps the board in step with the online session's list of lines. Sync walks that list from
 * `_confirmed` on, drawing and scoring each new line. Send applies a line of the player's at once
 * and sets `_pending`; when the line comes back in the list, Sync compares it with the board
 * instead of drawing it a second time. A mismatch or a refusal ends in `_reload`. Begin needs a
 * board model to exist already, because Sync returns without one, and the inbox has to be set
 * before Send, which copies it into the answer's callback.
 */
#include "board_scene/board_online.h"

#include <algorithm>
#include <span>
#include <string>

#include "i18n/composite_format.h"
#include "model/segment.h"
#include "online_client/game_session.h"
#include "ui/game_over_panel_controller.h"

namespace Corvanta::Tessellon {

namespace {

// Callers ask for the session on each call and test it for null, so no pointer to it is kept
// between calls.
Online::OnlineSession* Session() {
  return Online::GameSession();
}

// A missing user and a user without a name both give an empty string.
std::string NameOf(const std::shared_ptr<SharedModel::User>& user) {
  return user && user->UserName() ? *user->UserName() : std::string();
}

}  // namespace

BoardOnline::BoardOnline(BoardPlay& play, BoardPresenter& presenter,
                         const BoardSceneReferences& references, std::function<void()> reload)
    : _play(play), _presenter(presenter), _references(references), _reload(std::move(reload)) {}

int32_t BoardOnline::MatchBoardSize() {
  const Online::OnlineSession* session = Session();
  if (session == nullptr) return 0;
  const Online::OnlineSession::Snapshot state = session->Read();
  return state.match ? state.match->BoardSize() : 0;
}

void BoardOnline::Begin() {
  const Online::OnlineSession* session = Session();
  if (session == nullptr) return;
  _play.SetMyPlayer(session->Read().myPlayer);
  _confirmed = 0;
  _pending = false;
  Sync();
}

void BoardOnline::Sync() {
  const Online::OnlineSession* session = Session();
  Model::Board* board = _play.Board();
  if (session == nullptr || board == nullptr) return;
  const Online::OnlineSession::Snapshot state = session->Read();
  const auto& lines = state.lines;
  bool completed = false;
  for (std::size_t i = _confirmed; i < lines.size(); ++i) {
    const SharedModel::MatchMovement& line = lines[i];
    // The lower dot goes first, as the segment lookup below takes it: a line from 7 to 6 gives a =
    // 6 and b = 7.
    const int32_t a = std::min(line.StartPoint(), line.EndPoint());
    const int32_t b = std::max(line.StartPoint(), line.EndPoint());
    if (_pending && i == _confirmed) {
      // The player's own line, drawn when it was sent: the server's word on it.
      _pending = false;
      ++_confirmed;
      // The own line has to be taken already in the truth table, carry this player's number and
      // match the segment's two ends. A pair that is still free means that another line was drawn
      // here.
      const Model::Segment& drawn = board->Segments().At(a, b);
      if (board->TruthTable().IsTrue(a, b) || line.Player() != _play.MyPlayer() ||
          drawn.StartPoint() != a || drawn.EndPoint() != b) {
        _reload();  // another line than the one drawn here: start again from the server's
        return;
      }
      continue;
    }
    // A line that is new to this board needs a free pair; if it is taken, the two boards have
    // parted.
    if (!board->TruthTable().IsTrue(a, b)) {
      _reload();
      return;
    }
    _play.DrawLineBetween(a, b, line.Player());
    const Model::Segment segment = _play.TakeSegment(a, b);
    // Set before scoring, because ScoreSegment credits and colours boxes for the current player.
    _play.SetCurrentPlayer(line.Player());
    completed = _play.ScoreSegment(segment);
    ++_confirmed;
  }
  // While the own line is unanswered the turn stays as Send left it, since the session's list does
  // not hold that line yet.
  if (!_pending) _play.SetCurrentPlayer(state.nextPlayer);
  _presenter.UpdateScoresPanel(completed);
  ShowNames();
  ShowTurnLine();
}

// The line is scored while the sender is still on turn, and the turn passes only if no box was
// completed. `_pending` is set before ShowTurnLine, which reads it, and before the move goes out.
// An accepted answer changes nothing here: Sync clears `_pending` when the line appears in the
// list.
void BoardOnline::Send(int32_t a, int32_t b) {
  Online::OnlineSession* session = Session();
  if (session == nullptr) return;
  const Model::Segment segment = _play.TakeSegment(a, b);
  const bool completed = _play.ScoreSegment(segment);
  if (!completed) _play.PassTurn();
  _pending = true;
  _presenter.UpdateScoresPanel(completed);
  ShowTurnLine();
  // The callback holds copies of the inbox and the reload function, not this object, so it does
  // not touch the members when the answer comes.
  const Online::Inbox inbox = _inbox;
  std::function<void()> reload = _reload;
  session->Move(a, b, [inbox, reload](const Online::OnlineSession::Answer& answer) {
    // Refused: the line drawn here is not the server's; the board is drawn again from its.
    if (!answer.ok) inbox.Post(reload);
  });
}

void BoardOnline::Resign() {
  if (Online::OnlineSession* session = Session()) session->Resign();
}

// The last condition covers lines that have arrived but are not drawn: with 5 lines in the session
// and 4 confirmed, the player waits for Sync.
bool BoardOnline::MayPlay() const {
  const Online::OnlineSession* session = Session();
  if (session == nullptr || _pending) return false;
  const Online::OnlineSession::Snapshot state = session->Read();
  return state.InMatch() && !state.moveInFlight && state.nextPlayer == state.myPlayer &&
         _confirmed == state.lines.size();
}

bool BoardOnline::Ended() const {
  const Online::OnlineSession* session = Session();
  return session != nullptr && session->Read().gameOver != nullptr;
}

// Needs both the result and the match record. The scores come from the server's result, not from
// the board model.
void BoardOnline::ShowResult() {
  const Online::OnlineSession* session = Session();
  if (session == nullptr || !_references.gameOverPanel) return;
  const Online::OnlineSession::Snapshot state = session->Read();
  if (!state.gameOver || !state.match) return;
  _presenter.ShowScores(state.gameOver->Player1Score(), state.gameOver->Player2Score());
  // The review of a game is the coach's, which an online match does not have.
  if (_references.reviewButtonText)
    if (Platform::SceneObject* review = _references.reviewButtonText->Object().Parent())
      review->SetActive(false);
  _references.gameOverPanel->ShowPanel(state.gameOver.get(), state.match.get());
}

void BoardOnline::ShowNames() {
  const Online::OnlineSession* session = Session();
  if (session == nullptr) return;
  const Online::OnlineSession::Snapshot state = session->Read();
  if (!state.match) return;
  if (_references.player1.name) _references.player1.name->SetText(NameOf(state.match->PlayerOne()));
  if (_references.player2.name) _references.player2.name->SetText(NameOf(state.match->PlayerTwo()));
}

// The notice of an away opponent takes precedence over whose turn it is.
void BoardOnline::ShowTurnLine() {
  const Online::OnlineSession* session = Session();
  if (session == nullptr || !_presenter.HasCatalogue() || _play.IsGameOver()) return;
  const Online::OnlineSession::Snapshot state = session->Read();
  if (!state.match) return;
  if (_opponentAway) {
    _presenter.SetTurnLine(_presenter.Text("OnlineOpponentAway"));
    return;
  }
  const int32_t current = _play.CurrentPlayer();
  // A player on turn who also drew the last line has completed a box. An unanswered line rules
  // this out: after player 1's line passes the turn to 2, the list may still end with 2's earlier
  // line, which would wrongly read as playing again.
  const bool again = !state.lines.empty() && state.lines.back().Player() == current && !_pending;
  if (current == _play.MyPlayer()) {
    _presenter.SetTurnLine(_presenter.Text(again ? "BoardYouPlayAgain" : "BoardYourTurn"));
    return;
  }
  const FormatArgument name(
      NameOf(current == 1 ? state.match->PlayerOne() : state.match->PlayerTwo()));
  _presenter.SetTurnLine(FormatText(
      _presenter.Text(again ? "BoardOnlinePlayerPlayAgainFormat" : "BoardOnlinePlayerTurnFormat"),
      std::span(&name, 1)));
}

// Runs each frame but writes only on a change: the button when its state differs, the turn line
// when the opponent leaves or returns.
void BoardOnline::Update() {
  const Online::OnlineSession* session = Session();
  const bool inPlay = session != nullptr && session->Read().InMatch() && !_play.IsGameOver();
  if (Platform::SceneObject* button = _references.resignButton.Get();
      button && button->ActiveSelf() != inPlay)
    button->SetActive(inPlay);
  const bool away = inPlay && session->Read().opponentAway;
  if (away != _opponentAway) {
    _opponentAway = away;
    ShowTurnLine();
  }
}

}  // namespace Corvanta::Tessellon
