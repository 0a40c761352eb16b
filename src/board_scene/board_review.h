#pragma once
// The two sides of the review of a finished game: what the board scene asks of the review
// (GameReview, which the review bar's controller is), and what the review asks of the board
// (ReviewBoard, which the coach is). Neither side knows the other's class.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "model/board.h"
#include "model/game_record.h"
#include "model/segment.h"

namespace Corvanta::Tessellon {

class ReviewBoard {
 public:
  // The computer's player number, -1 in a game of two players.
  virtual int32_t AiPlayer() const = 0;
  // The board model as shown now.
  virtual const Model::Board* CurrentBoard() const = 0;
  // The board as it stood after the first `lineCount` lines of the record; from
  // `highlightFrom` on, the lines keep their player's colour.
  virtual void ShowRecordedPosition(size_t lineCount, size_t highlightFrom) = 0;
  // A line over the board in the coach's colour (none: removes it).
  virtual void ShowCoachLine(std::optional<Model::Segment> segment) = 0;
  // Opening the review: every panel closes and the turn line makes room.
  virtual void HideAllPanels() = 0;
  virtual void ShowTurnLine(bool show) = 0;
  // Closing it: the game-over panel comes back over the final board.
  virtual void ShowResultPanel() = 0;

 protected:
  ~ReviewBoard() = default;
};

class GameReview {
 public:
  // Starts analysing every turn of `record`; the review stays closed until it is opened.
  virtual void BeginAnalysis(ReviewBoard& board, const Model::GameRecord& record) = 0;
  // Stops the analysis and closes the review (the game was taken back).
  virtual void Forget() = 0;
  // Shows the first turn of the review over the board (after BeginAnalysis).
  virtual void Open() = 0;
  // Every frame of the board, the review open or not: the analysis goes on.
  virtual void Update() = 0;
  virtual bool IsOpen() const = 0;
  // The board is going away: the review no longer touches it.
  virtual void Unbind() = 0;

 protected:
  ~GameReview() = default;
};

}  // namespace Corvanta::Tessellon
