#pragma once
// The online match on the board: the lines of the game's online session drawn as they come
// (the opponent's, and the player's own once the server has them), the player's own lines sent
// to the server, the names and the turn line of the match, the resignation and the result in
// the game-over panel's online form. The player's line is drawn at once and sent; a line the
// server refuses, or a board that no longer matches the server's lines, is set right by
// loading the scene again, which draws every line from the session. Main thread only, except
// what the session's answers hand over through the scene's queue.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "board_scene/board_play.h"
#include "board_scene/board_presenter.h"
#include "board_scene/board_scene_references.h"
#include "online_client/inbox.h"
#include "online_client/online_session.h"

namespace Corvanta::Tessellon {

class BoardOnline {
 public:
  // `reload` loads the scene again; answers reach the main thread through `inbox`.
  BoardOnline(BoardPlay& play, BoardPresenter& presenter, const BoardSceneReferences& references,
              std::function<void()> reload);
  void SetInbox(Online::Inbox inbox) { _inbox = std::move(inbox); }

  // The board size of the session's match, or 0 when there is none in play or over.
  static int32_t MatchBoardSize();
  // Takes the session's match: who the player is, and every line drawn so far.
  void Begin();
  // Draws the session's lines not yet on the board, then the turn, scores and names.
  void Sync();
  // The player's line between dots a and b, already drawn by the input: applied and sent.
  void Send(int32_t a, int32_t b);
  void Resign();
  // Whether the player may draw now: the match in play, the player's turn, no line in flight.
  bool MayPlay() const;
  // Whether the server has said that the match is over.
  bool Ended() const;
  // The game-over panel's online form from the session's records.
  void ShowResult();
  // The names of the match on the cards, the "you" badge, and the turn line.
  void ShowNames();
  void ShowTurnLine();
  // Per frame: the resign button while the match is in play, the notice of an away opponent.
  void Update();

 private:
  BoardPlay& _play;
  BoardPresenter& _presenter;
  const BoardSceneReferences& _references;
  std::function<void()> _reload;
  Online::Inbox _inbox;
  // Lines on the board: the session's first `_confirmed`, then the player's own line while the
  // server has not answered it.
  std::size_t _confirmed = 0;
  bool _pending = false;
  bool _opponentAway = false;
};

}  // namespace Corvanta::Tessellon
