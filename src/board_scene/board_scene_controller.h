#pragma once
// The controller of the board scene: one game, from the set-up out of the stored settings to
// the game-over panel. Its per-frame routine is the game's main loop: it runs the actions
// queued for the main thread, handles the keys, reads the pointer, applies moves, starts the
// computer's turns and ends the game.
//
// It holds the scene's parts, each with one role, and is the one place where a step spans
// several of them (a move: the board, the engine, the record, the score panel):
//   BoardPlay       the turn and the board: model, players, lines, boxes, the end's pause
//   BoardPresenter  what the player reads: turn line, score cards, notices, final texts
//   BoardPanels     the pop-up panels
//   BoardInput      the pointer and the keys on the board
//   ComputerTurn    the engine, its search and the computer's turn
//   BoardCoach      record, undo, hint, saved game, recorded positions; the review's board
//   BoardOnline     the online match: the session's lines, the player's lines sent, the result
//   BoardRecords    the finished game counted in the player's records
// The review (ReviewController) is reached only through GameReview. The scene data binds the
// objects the parts use (Bind); the stored settings are read through BoardSceneSettings.
//
// Threads: everything runs on the main thread except the two online listeners, which may be
// called on any thread and only add actions to ExecuteOnMainThread(). The computer's search
// runs on a worker thread that touches nothing of this controller; the computer turn asks
// every 0.1 second whether it still runs and never blocks on it. Leaving the scene during a
// search ends that search (OnDestroy).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board_scene/board_coach.h"
#include "board_scene/board_input.h"
#include "board_scene/board_online.h"
#include "board_scene/board_panels.h"
#include "board_scene/board_play.h"
#include "board_scene/board_presenter.h"
#include "board_scene/board_records.h"
#include "board_scene/board_scene_references.h"
#include "board_scene/computer_turn.h"
#include "common/scenes.h"
#include "model/board.h"
#include "model/game_record.h"
#include "platform/component.h"
#include "platform/line_strip.h"
#include "platform/main_thread_queue.h"
#include "platform/material.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"

namespace Corvanta::Tessellon {

namespace Minimax {
class ComputerOpponent;
}  // namespace Minimax
class I18NManager;

class BoardSceneController : public Platform::Component, private ComputerTurn::Host {
 public:
  // The line colours callers pass to DrawLine: they choose the player's line material.
  static constexpr Platform::Color kPlayer1LineColor = BoardPlay::kPlayer1LineColor;
  static constexpr Platform::Color kPlayer2LineColor = BoardPlay::kPlayer2LineColor;

  BoardSceneController();
  ~BoardSceneController() override;

  // --- Scene data, set by the scene before creation ----------------------------------------
  void SetAiDepth(int32_t depth) { _aiDepth = depth; }
  // The look of every older line, and of each player's drag line and newest line.
  void SetLineMaterials(Platform::MaterialPtr neutral, Platform::MaterialPtr player1,
                        Platform::MaterialPtr player2);
  // The objects of the scene the controller works on.
  void Bind(const BoardSceneReferences& references);

  // The main-thread queue: any thread may add; drained at the start of every frame.
  Platform::MainThreadQueue& ExecuteOnMainThread() { return _executeOnMainThread; }

  // --- Set-up ------------------------------------------------------------------------------
  // Shows the held banner or requests one, and requests an interstitial for the end of the
  // game. Without an ad manager nothing happens.
  static void InitializeAds();
  // The header title, the score panel and the player names, in the language in force; the
  // listener of "LANGUANGE_CHANGED". Without a text catalogue nothing changes.
  void InitializeLanguageStrings();

  // --- Drawing and scores -------------------------------------------------------------------
  // A new "Line" object on the board in play from `start` to `end` (z dropped), with the
  // material that `color` chooses; the line drawn before it turns neutral.
  void DrawLine(Platform::Vector3 start, Platform::Vector3 end, Platform::Color color);
  // The turn line, both scores and the highlight of the player on turn; `hasDrawns` says the
  // last segment completed a box, so the same player moves again.
  void UpdateScoresPanel(bool hasDrawns);
  void UpdatePlayerNames();
  // Freezes the board and announces the result. Does not test whether the game already ended.
  void GameOver();

  // --- Keys, panels and reload --------------------------------------------------------------
  // Handles the back key, else the menu key; true when one was handled in this frame.
  bool HandleMenuButtonsEvents();
  // Whether the exit, settings, loading or game-over panel is open.
  bool IsPanelShown() const;
  void ShowSettingsPanel(bool show);
  void ShowExitPanel(bool show);
  void HideAllPanels();
  // A new game with the stored settings (the restart button).
  void ReloadButtonEvent();
  // Listeners of "BOARD_SIZE_CHANGED" and "AI_TIME_CHANGED".
  void BoardSizeChanged();
  void AiTimeChanged();
  // Listener of "LOOK_CHANGED": the players' shapes shown or hidden as the new look says.
  void LookChanged();

  // --- End of the game: the last line in view, and the final board seen again ---------------
  // Seconds the last line and the boxes it completed stay in view before the game ends.
  static constexpr float kLastLineSeconds = BoardPlay::kLastLineSeconds;
  // The game-over panel's control that moves it aside to show the final board, and the
  // scene's control that brings it back.
  void ShowFinalBoard();
  void ShowResult();
  // The board is full and the game ends once the last line has been in view long enough.
  bool IsEndPending() const { return _play.IsEndPending(); }

  // --- Who is who and whose turn ------------------------------------------------------------
  // Seconds the notice of who begins stays on screen at the start of a game against the
  // computer, and seconds a refused line stays marked.
  static constexpr float kStartNoticeSeconds = BoardPresenter::kStartNoticeSeconds;
  static constexpr float kRefusalSeconds = BoardPresenter::kRefusalSeconds;
  // A game is in progress from its first line until it is over: a restart then asks first.
  bool IsGameInProgress() const { return _play.IsGameInProgress(); }

  // --- Online match events (any thread) ------------------------------------------------------
  // "MatchUpdated" draws the lines the session holds that the board lacks; "GameOver" ends the
  // game with the online form of the game-over panel (after the last line's pause when the
  // board is full).
  void OnMatchUpdated();
  void OnGameOver();
  // The online match's resign button.
  void ResignButton();

  // --- State, for the scene's own code and for tests ----------------------------------------
  // The game in memory; none until the set-up has run. Scene code and tests may arrange a
  // position through the writable form.
  const Model::Board* CurrentBoard() const { return _play.Board(); }
  Model::Board* CurrentBoard() { return _play.Board(); }
  int32_t BoardSize() const { return _play.BoardSize(); }
  int32_t CurrentPlayer() const { return _play.CurrentPlayer(); }
  int32_t AiPlayer() const { return _play.AiPlayer(); }
  int32_t MyPlayer() const { return _play.MyPlayer(); }
  bool IsGameOver() const { return _play.IsGameOver(); }
  bool IsDragging() const { return _input.IsDragging(); }
  bool IsAIPlaying() const { return _computer.IsPlaying(); }
  const Minimax::ComputerOpponent* Engine() const { return _computer.Engine(); }
  Platform::SceneObject* CurrentBoardContainer() const { return _play.CurrentBoardContainer(); }
  Platform::LineStrip* LastMovementRenderer() const { return _play.LastMovementRenderer(); }
  int32_t CursorDot() const { return _input.CursorDot(); }
  bool CursorHeld() const { return _input.CursorHeld(); }

  // --- The coach: game record, hint, undo, review and resume ---------------------------------
  // Every line of the game so far; none until the set-up has run.
  const Model::GameRecord* Record() const { return _coach.Record(); }
  // Undo: single player, the human's last turn and the computer's reply after it; two players,
  // the last turn. Allowed when there is such a turn and the computer is not thinking.
  bool CanUndo() const { return _coach.CanUndo(); }
  void Undo() { _coach.Undo(); }
  // Hint: single player, on the human's turn; the engine's best line is shown for a moment.
  bool CanHint() const { return _coach.CanHint(); }
  void Hint() { _coach.Hint(); }
  bool IsHintThinking() const { return _coach.IsHintThinking(); }
  int32_t HintsUsed() const { return _coach.HintsUsed(); }
  // The board as it stood after the first `lineCount` lines of the record (the review);
  // `highlightFrom` on, the lines keep their player's colour. Leaves the record, the turn and
  // the engine alone.
  void ShowRecordedPosition(size_t lineCount, size_t highlightFrom) {
    _coach.ShowRecordedPosition(lineCount, highlightFrom);
  }
  // A line drawn over the board in the coach's colour (none: removes it).
  void ShowCoachLine(std::optional<Model::Segment> segment) {
    _coach.ShowCoachLine(std::move(segment));
  }
  // Whether the review of the finished game is on the board.
  bool IsReviewOpen() const { return _coach.IsReviewOpen(); }
  // Saves the game in progress (nothing for an online game or a finished one).
  void SaveGame() { _coach.SaveGame(); }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // A move of the current player between dots a and b: drawn in the model, told to the
  // engine, boxes scored, the turn passed when none was completed.
  void ApplyMove(int32_t a, int32_t b);
  // The computer's turn (ComputerTurn::Host).
  Platform::Sequence TurnAI();
  const Model::Board* Position() const override { return _play.Board(); }
  void PlayComputerLine(const Model::Segment& segment) override;
  void EndComputerTurn() override;

  Platform::Sequence LoadLevel(Scenes level);
  void RemoveListeners();
  // After the end, the texts written again in the language in force.
  void TranslateEndOfGameControls();
  void UpdateResultButton();
  // Asks before restarting a game in progress or leaving the review; true when asked.
  bool AskBeforeRestart(std::function<void()> declined = nullptr);

  // Scene data.
  int32_t _aiDepth = 0;
  BoardSceneReferences _references;

  Platform::MainThreadQueue _executeOnMainThread;
  Platform::Ref<I18NManager> _i18n;

  // The parts, in the order they are made (each knows only those made before it).
  BoardPlay _play;
  BoardPresenter _presenter;
  BoardPanels _panels;
  ComputerTurn _computer;
  BoardInput _input;
  BoardCoach _coach;
  BoardRecords _records;
  BoardOnline _online;

  // Which listeners this controller added, so that it removes exactly those.
  bool _interstitialShown = false;  // this game's one interstitial
  bool _listening = false;
  bool _listeningOnline = false;
};

}  // namespace Corvanta::Tessellon
