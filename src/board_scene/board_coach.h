#pragma once
// The coach of a game: the record of every line, undo, the hint, the saved game and its resume,
// the drawing of any recorded position (for undo, the review and resume), the coach's line and
// notice, and the start of the review once the game is over. It is also the board the review
// works on. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_scene/board_input.h"
#include "board_scene/board_panels.h"
#include "board_scene/board_play.h"
#include "board_scene/board_presenter.h"
#include "board_scene/board_review.h"
#include "board_scene/board_scene_references.h"
#include "board_scene/computer_turn.h"
#include "common/game_mode.h"
#include "model/game_record.h"
#include "platform/component.h"
#include "platform/material.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/sequence.h"
#include "platform/swatch.h"

namespace Corvanta::Tessellon {

namespace Minimax {
class ComputerOpponent;
}

class BoardCoach : public ReviewBoard {
 public:
  struct Parts {
    BoardPlay& play;
    BoardPresenter& presenter;
    BoardPanels& panels;
    BoardInput& input;
    ComputerTurn& computer;
  };
  // `startSequence` runs a timed sequence of the scene (the notice's).
  BoardCoach(const Platform::Component& owner, const BoardSceneReferences& references, Parts parts,
             std::function<void(Platform::Sequence)> startSequence);
  ~BoardCoach();

  // The set-up: a new record, the saved game when the main menu asked to continue it, or a
  // finished game of the records when their screen asked to review it.
  void Start();
  // This board shows a finished game of the records: it goes straight to its review, and is
  // neither saved nor taken back.
  bool IsPastGame() const { return _pastGame; }
  // Per frame: the hint's answer, and the hint's line running out.
  void Update();
  // A line drawn by `player`; `scoreBefore` is both scores' sum before it.
  void RecordLine(const Model::Segment& segment, int32_t player, int32_t scoreBefore);
  // The end of the game: the save removed, the hint count shown, the review started.
  void GameOver();
  // Stops the hint's search (the scene ends, or the position changes).
  void Stop();
  void Translate();

  const Model::GameRecord* Record() const { return _record.get(); }
  bool CanUndo() const;
  void Undo();
  bool CanHint() const;
  void Hint();
  bool IsHintThinking() const;
  int32_t HintsUsed() const { return _hintsUsed; }
  bool IsReviewOpen() const;
  void SaveGame();
  void UpdateButtons();

  // --- ReviewBoard ---------------------------------------------------------------------------
  int32_t AiPlayer() const override { return _parts.play.AiPlayer(); }
  const Model::Board* CurrentBoard() const override { return _parts.play.Board(); }
  void ShowRecordedPosition(size_t lineCount, size_t highlightFrom) override;
  void ShowCoachLine(std::optional<Model::Segment> segment) override;
  void HideAllPanels() override { _parts.panels.HideAllPanels(); }
  void ShowTurnLine(bool show) override { _parts.presenter.ShowTurnLine(show); }
  void ShowResultPanel() override { _parts.panels.ShowGameOver(); }

 private:
  struct SquareLook {
    Platform::Paint background;
    bool textShown = true;
    bool shown = true;
  };
  // Redraws the board from the first `lineCount` lines of the record: lines, boxes, scores.
  void RedrawFromRecord(size_t lineCount, size_t highlightFrom);
  // Brings the game back to the end of the record: board, scores, turn and engine.
  void RestoreFromRecord();
  void ShowNotice(const std::string& text);
  GameReview* Review() const;

  Platform::Application& App() const { return _owner.App(); }
  const Platform::Component& _owner;
  const BoardSceneReferences& _references;
  Parts _parts;
  std::function<void(Platform::Sequence)> _startSequence;

  std::unique_ptr<Model::GameRecord> _record;
  // The mode of this game, as it was when the scene started (the save outlives the settings
  // store when the scene is left).
  GameMode _mode = GameMode::SinglePlayer;
  bool _pastGame = false;
  std::vector<SquareLook> _squareLooks;
  std::unique_ptr<Minimax::ComputerOpponent> _hint;  // the hint's question while it runs
  size_t _hintLineCount = 0;                         // the record's length when the hint was asked
  float _hintSecondsLeft = 0;
  int32_t _hintsUsed = 0;
  Platform::Ref<Platform::SceneObject> _coachLine;
  Platform::MaterialPtr _coachLineMaterial;
};

}  // namespace Corvanta::Tessellon
