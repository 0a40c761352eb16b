// The per-frame routine, the moves of the players and of the computer, and line drawing.
#include <string>

#include "board_scene/board_scene_controller.h"
#include "board_scene/board_scene_settings.h"
#include "common/game_mode.h"
#include "platform/application.h"

namespace Corvanta::Tessellon {

// Works as a chain of early returns, so a step is reached only when nothing above it has claimed
// the frame. The queue is drained first, which lets match updates and endings posted by the online
// listeners take effect before the board and the turn are examined.
void BoardSceneController::OnFrame() {
  _executeOnMainThread.Drain([this] { App().Log().Log("_executeOnMainThread.Dequeue"); });
  _coach.Update();

  if (!BoardSceneSettings::Available() || _play.Board() == nullptr) return;
  const bool online = BoardSceneSettings::Mode() == GameMode::Online;
  if (online) _online.Update();
  UpdateResultButton();
  _presenter.UpdateTurnLooks(_computer.IsPlaying(), App().DeltaTime());
  if (HandleMenuButtonsEvents()) return;
  if (_play.IsGameOver()) {
    // No line is left to draw: the keys' cursor goes until a key brings it back.
    _input.HideCursor();
    return;
  }
  if (IsPanelShown()) return;

  if (_play.BoardFull()) {
    // Online, the server says when the match is over.
    if (online && !_online.Ended()) return;
    if (_play.LastLineShownLongEnough(App().DeltaTime())) {
      GameOver();
      _coach.GameOver();
    }
    return;
  }

  int32_t actingPlayer = _play.CurrentPlayer();
  if (online) {
    if (!_online.MayPlay()) return;
    actingPlayer = _play.MyPlayer();
  }
  if (actingPlayer == _play.AiPlayer()) {
    // The computer's turn spans many frames, and this branch is reached on them too; without the
    // check each one would start another sequence.
    if (!_computer.IsPlaying()) StartSequence(TurnAI());
    return;
  }

  _input.HandleKeys();
  _input.HandlePointer();
}

// Online the line is only sent, and nothing on the local board changes here.
void BoardSceneController::ApplyMove(int32_t a, int32_t b) {
  if (BoardSceneSettings::IsOnline()) {
    _online.Send(a, b);
    return;
  }
  const Model::Segment segment = _play.TakeSegment(a, b);
  if (BoardSceneSettings::Mode() == GameMode::SinglePlayer) _computer.TellLine(segment);

  const Model::Board& board = *_play.Board();
  // The player and the score sum are read before ScoreSegment and PassTurn can change them: a box
  // closed at 3 to 2 is recorded with 5, not 6.
  const int32_t player = _play.CurrentPlayer();
  const int32_t scoreBefore = board.Player1Score() + board.Player2Score();
  const bool completed = _play.ScoreSegment(segment);
  _coach.RecordLine(segment, player, scoreBefore);
  // A line that completes a box leaves the turn with the same player.
  if (!completed) _play.PassTurn();
  UpdateScoresPanel(completed);
}

void BoardSceneController::DrawLine(Platform::Vector3 start, Platform::Vector3 end,
                                    Platform::Color color) {
  _play.DrawLine(start, end, color);
}

Platform::Sequence BoardSceneController::TurnAI() {
  return _computer.Play(*this);
}

// Runs once for each line of the computer's turn. Unlike ApplyMove, it does not tell the engine,
// which chose the line itself, and does not pass the turn; EndComputerTurn does that once, after
// the last line.
void BoardSceneController::PlayComputerLine(const Model::Segment& segment) {
  _play.DrawLineBetween(segment.StartPoint(), segment.EndPoint(), _play.AiPlayer());
  _play.Board()->TruthTable().MakeFalse(segment.StartPoint(), segment.EndPoint());
  const Model::Board& board = *_play.Board();
  const int32_t scoreBefore = board.Player1Score() + board.Player2Score();
  _play.ScoreSegment(segment);
  _coach.RecordLine(segment, _play.CurrentPlayer(), scoreBefore);
}

void BoardSceneController::EndComputerTurn() {
  _play.PassTurn();
  UpdateScoresPanel(false);
}

}  // namespace Corvanta::Tessellon
