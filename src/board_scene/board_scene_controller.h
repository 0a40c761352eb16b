#pragma once
// The controller of the board scene: one game, from the set-up out of the stored settings to
// the game-over panel. Its per-frame routine is the game's main loop: it runs the actions
// queued for the main thread, handles the keys, reads the pointer, applies moves, starts the
// computer's turns and ends the game.
//
// Threads: everything runs on the main thread except the two online listeners, which may be
// called on any thread and only add actions to ExecuteOnMainThread(). The computer's search
// runs on a worker thread that touches nothing of this controller; the computer turn asks
// every 0.1 second whether it still runs and never blocks on it. Leaving the scene during a
// search ends that search (OnDestroy).
//
// The definitions are split by concern: set-up and lifecycle (board_scene_controller.cpp),
// move input and drawing (board_scene_moves.cpp), score panel and end of game
// (board_scene_scores.cpp), keys, panels and reload (board_scene_menus.cpp), online events
// (board_scene_online.cpp), the computer turn (turn_ai.cpp) and the coach: record, hint,
// undo, review and saved game (board_scene_coach.cpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "common/scenes.h"
#include "model/board.h"
#include "model/game_record.h"
#include "platform/component.h"
#include "platform/interface_text.h"
#include "platform/line_strip.h"
#include "platform/main_thread_queue.h"
#include "platform/material.h"
#include "platform/math_types.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "platform/worker_thread.h"

namespace Corvanta::Tessellon {

namespace Minimax {
class Minimax;
class Analyst;
}  // namespace Minimax
class I18NManager;
class PanelController;
class SettingsPanelController;
class ExitPanelController;
class LoadingPanelController;
class GameOverPanelController;

class BoardSceneController : public Platform::Component {
 public:
  // The line colours callers pass to DrawLine: they choose the player's line material.
  static constexpr Platform::Color kPlayer1LineColor{1, 0, 0, 1};
  static constexpr Platform::Color kPlayer2LineColor{0, 0, 1, 1};

  BoardSceneController();
  ~BoardSceneController() override;

  // --- Scene data, set by the scene before creation ----------------------------------------
  void SetAiDepth(int32_t depth) { _aiDepth = depth; }
  // The look of every older line, and of each player's drag line and newest line.
  void SetLineMaterials(Platform::MaterialPtr neutral, Platform::MaterialPtr player1,
                        Platform::MaterialPtr player2);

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
  // A new "Line" object at the scene root from `start` to `end` (z dropped), with the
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

  // --- End of the game: the last line in view, and the final board seen again ---------------
  // Seconds the last line and the boxes it completed stay in view before the game ends.
  static constexpr float kLastLineSeconds = 1.0f;
  // The game-over panel's control that moves it aside to show the final board, and the
  // scene's control that brings it back.
  void ShowFinalBoard();
  void ShowResult();
  // The board is full and the game ends once the last line has been in view long enough.
  bool IsEndPending() const { return _endPauseLeft >= 0 && !_isGameOver; }

  // --- Who is who and whose turn ------------------------------------------------------------
  // Seconds the notice of who begins stays on screen at the start of a game against the
  // computer, and seconds a refused line stays marked.
  static constexpr float kStartNoticeSeconds = 1.8f;
  static constexpr float kRefusalSeconds = 0.45f;
  // A game is in progress from its first line until it is over: a restart then asks first.
  bool IsGameInProgress() const;

  // --- Online match events (any thread) ------------------------------------------------------
  void OnMatchUpdated();
  void OnGameOver();

  // --- State, for the scene's own code and for tests ----------------------------------------
  // The game in memory; none until the set-up has run. Scene code and tests may arrange a
  // position through the writable form.
  const Model::Board* CurrentBoard() const { return _board.get(); }
  Model::Board* CurrentBoard() { return _board.get(); }
  int32_t BoardSize() const { return _boardSize; }
  int32_t CurrentPlayer() const { return _currentPlayer; }
  int32_t AiPlayer() const { return _aiPlayer; }
  int32_t MyPlayer() const { return _myPlayer; }
  bool IsGameOver() const { return _isGameOver; }
  bool IsDragging() const { return _isDragging; }
  bool IsAIPlaying() const { return _isAIPlaying; }
  const std::shared_ptr<Minimax::Minimax>& Engine() const { return _minimax; }
  Platform::SceneObject* CurrentBoardContainer() const { return _currentBoardContainer.Get(); }
  Platform::LineStrip* LastMovementRenderer() const { return _lastMovementRenderer.Get(); }
  int32_t CursorDot() const { return _cursorDot; }
  bool CursorHeld() const { return _cursorHeld; }

  // --- The coach: game record, hint, undo, review and resume (board_scene_coach.cpp) -----------
  // Every line of the game so far; none until the set-up has run.
  const Model::GameRecord* Record() const { return _record.get(); }
  // Undo: single player, the human's last turn and the computer's reply after it; two players,
  // the last turn. Allowed when there is such a turn and the computer is not thinking.
  bool CanUndo() const;
  void Undo();
  // Hint: single player, on the human's turn; the engine's best line is shown for a moment.
  bool CanHint() const;
  void Hint();
  bool IsHintThinking() const;
  int32_t HintsUsed() const { return _hintsUsed; }
  // The board as it stood after the first `lineCount` lines of the record (the review);
  // `highlightFrom` on, the lines keep their player's colour. Leaves the record, the turn and
  // the engine alone.
  void ShowRecordedPosition(size_t lineCount, size_t highlightFrom);
  // A line drawn over the board in the coach's colour (none: removes it).
  void ShowCoachLine(std::optional<Model::Segment> segment);
  // Whether the review of the finished game is on the board.
  bool IsReviewOpen() const;
  // Saves the game in progress (nothing for an online game or a finished one).
  void SaveGame();

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // Per-frame steps.
  void HandlePress();
  void HandleRelease();
  // The dot under the pointer, if the ray from the main camera meets one.
  Platform::SceneObject* PickDot(int32_t& index) const;
  // A move of the current player between dots a and b: drawn in the model, told to the
  // engine, boxes scored, the turn passed when none was completed.
  void ApplyMove(int32_t a, int32_t b);
  // Draws `segment` on every open box and scores those it completes for the current player;
  // true when it completed at least one.
  bool ScoreSegment(const Model::Segment& segment);
  void MarkSquare(int32_t index);

  // The computer's turn and the scene change.
  // Playing with the keys (board_scene_keys.cpp).
  void HandleKeys();
  void ShowCursor();
  int32_t CursorNeighbour(int32_t dot, int dx, int dy) const;
  Platform::SceneObject* DotObject(int32_t dot) const;

  Platform::Sequence TurnAI();
  Platform::Sequence LoadLevel(Scenes level);

  void SetHighlight(Platform::Color player1, Platform::Color player2);
  void RemoveListeners();

  // The coach's part of the set-up, of each frame, of each line and of the end of the game.
  void StartCoach();
  void UpdateCoach();
  void RecordLine(const Model::Segment& segment, int32_t player, int32_t scoreBefore);
  void CoachGameOver();
  void StopCoach();
  // Redraws the board from the first `lineCount` lines of the record: lines, boxes, scores.
  void RedrawFromRecord(size_t lineCount, size_t highlightFrom);
  // Brings the game back to the end of the record: board, scores, turn and engine.
  void RestoreFromRecord();
  void UpdateCoachButtons();
  void TranslateCoach();
  void ShowCoachNotice(const std::string& text);
  // The end of the game (board_scene_end.cpp).
  struct FinalTexts {
    std::string turnLine, winner, label1, label2;
  };
  // The turn line, winner text and the two score labels of the final scores.
  FinalTexts ComposeFinalTexts() const;
  // True once the last line has been in view for kLastLineSeconds of play.
  bool LastLineShownLongEnough();
  // After the end, a refresh of the texts writes the result again in the language in force.
  void RefreshFinalTexts();
  void TranslateEndOfGameControls();
  void UpdateResultButton();

  // The score cards, the notices and the restart question (board_scene_cards.cpp).
  // Each card's background follows its text colour, so that the text reads on it.
  void UpdateCards();
  // Per frame: the computer's thinking mark, the refused line's mark running out.
  void UpdateTurnLooks();
  Platform::Sequence ShowStartNotice();
  void TranslateTurnNotices();
  // Marks a refused line from `from` to `at` (or a refused dot when they are the same place).
  void ShowRefusal(Platform::Vector3 from, Platform::Vector3 at);
  // Asks before restarting a game in progress; true when the question was asked.
  bool AskBeforeRestart();

  // Scene data.
  int32_t _aiDepth = 0;
  Platform::MaterialPtr _neutralLineMaterial;
  Platform::MaterialPtr _player1LineMaterial;
  Platform::MaterialPtr _player2LineMaterial;

  Platform::MainThreadQueue _executeOnMainThread;
  int32_t _boardSize = 0;
  bool _isGameOver = false;
  bool _isDragging = false;
  Platform::Ref<Platform::LineStrip> _lineRenderer;
  int32_t _startPoint = 0;
  Platform::Vector3 _startPointPosition{0, 0, 0};
  std::unique_ptr<Model::Board> _board;
  int32_t _currentPlayer = 1;
  int32_t _aiPlayer = -1;
  int32_t _myPlayer = -1;
  bool _isAIPlaying = false;
  Platform::Ref<Platform::LineStrip> _lastMovementRenderer;
  Platform::Color _redColor = Platform::Color::FromBytes(255, 100, 100, 255);
  Platform::Color _blueColor = Platform::Color::FromBytes(91, 122, 233, 255);
  Platform::Color _player1Color = Platform::Color::FromBytes(255, 77, 77, 255);
  Platform::Color _player2Color = Platform::Color::FromBytes(77, 77, 255, 255);
  Platform::Color _disabledColor = Platform::Color::FromBytes(200, 200, 200, 255);
  Platform::Ref<Platform::InterfaceText> _player1Text;
  Platform::Ref<Platform::InterfaceText> _player1ScoreText;
  Platform::Ref<Platform::InterfaceText> _player2Text;
  Platform::Ref<Platform::InterfaceText> _player2ScoreText;
  Platform::Ref<Platform::InterfaceText> _turnInfoText;
  Platform::Ref<SettingsPanelController> _settingsPanel;
  Platform::Ref<ExitPanelController> _exitPanel;
  Platform::Ref<LoadingPanelController> _loadingPanel;
  Platform::Ref<GameOverPanelController> _gameOverPanel;
  Platform::Ref<Platform::SceneObject> _currentBoardContainer;
  // Shared with the worker thread of a running search (the engine outlives an abandoned one).
  std::shared_ptr<Minimax::Minimax> _minimax;
  // The search of the computer's turn; leaving the scene ends it (Minimax::AbandonSearch).
  Platform::WorkerThread _search;
  Platform::Ref<Platform::SceneObject> _reloadButton;
  Platform::Ref<I18NManager> _i18n;

  // The end of the game: seconds of the last line's pause left (negative before it starts),
  // and the control that brings the game-over panel back.
  float _endPauseLeft = -1;
  Platform::Ref<Platform::SceneObject> _resultButton;
  // The restart question, the notice of who begins and the mark of a refused line.
  Platform::Ref<ExitPanelController> _restartPanel;
  Platform::Ref<Platform::SceneObject> _startNotice;
  Platform::Ref<Platform::SceneObject> _refusedMark;
  float _refusalLeft = 0;

  // Which listeners this controller added, so that it removes exactly those.
  bool _listening = false;
  bool _listeningOnline = false;

  // The coach.
  struct SquareLook {
    Platform::Color background;
    bool textShown = true;
    bool shown = true;
  };
  std::unique_ptr<Model::GameRecord> _record;
  // The mode of this game, as it was when the scene started (the save outlives the settings
  // store when the scene is left).
  GameMode _coachMode = GameMode::SinglePlayer;
  std::vector<SquareLook> _squareLooks;
  std::shared_ptr<Minimax::Analyst> _hintAnalyst;
  size_t _hintLineCount = 0;  // the record's length when the hint was asked
  float _hintSecondsLeft = 0;
  int32_t _hintsUsed = 0;
  Platform::Ref<Platform::SceneObject> _coachLine;
  Platform::Ref<Platform::SceneObject> _undoButton;
  Platform::Ref<Platform::SceneObject> _hintButton;
  Platform::MaterialPtr _coachLineMaterial;
  // The keys' cursor: the dot it is on, whether it holds that dot (the next arrow draws), and
  // whether it shows (from the first key on).
  int32_t _cursorDot = 0;
  bool _cursorHeld = false;
  bool _cursorShown = false;
  Platform::Ref<Platform::LineStrip> _cursor;
};

}  // namespace Corvanta::Tessellon
