/*
 * Judges a recorded game by the engine's line values. ReviewTurns weighs a turn by the positions
 * on both sides of it, each reduced to one range by PositionValue, and WhereItTurned scans the
 * resulting reviews. EngineAt replays a record into a fresh engine, so that a position in mid-game
 * can be searched.
 */
#include "computer/coach.h"

#include <algorithm>
#include <utility>

#include <tsgame_turn_cost.h>

#include "computer/minimax.h"

namespace Corvanta::Tessellon::Minimax {

ValueRange PositionValue(const std::vector<LineValue>& values) {
  if (values.empty()) return {0, 0};
  // Starting from the first line rather than from zero keeps the value negative when all lines
  // lose boxes.
  ValueRange best{values.front().low, values.front().high};
  for (const LineValue& value : values) {
    // The bounds are maximised apart and may come from different lines: {1, 3} and {2, 2} give {2,
    // 3}.
    best.low = std::max(best.low, value.low);
    best.high = std::max(best.high, value.high);
  }
  return best;
}

std::optional<LineValue> BestLine(const std::vector<LineValue>& values) {
  std::optional<LineValue> best;
  for (const LineValue& value : values) {
    // Strict comparisons keep the earlier line on a full tie. Of {2, 5} and {2, 2} the second
    // wins, being exact.
    if (!best || value.low > best->low ||
        (value.low == best->low && value.Exact() && !best->Exact()) ||
        (value.low == best->low && value.Exact() == best->Exact() && value.high > best->high))
      best = value;
  }
  return best;
}

std::vector<TurnReview> ReviewTurns(
    const Model::GameRecord& record,
    const std::vector<std::optional<std::vector<LineValue>>>& valuesBeforeTurn) {
  const std::vector<Model::RecordedTurn> turns = record.Turns();
  std::vector<TurnReview> reviews;
  for (size_t i = 0; i < turns.size(); ++i) {
    TurnReview review;
    review.turn = turns[i];
    const bool haveBefore = i < valuesBeforeTurn.size() && valuesBeforeTurn[i].has_value();
    // A list that is present but empty counts as known, so a turn that fills the board is judged
    // against {0, 0}.
    const bool haveAfter = i + 1 < valuesBeforeTurn.size() && valuesBeforeTurn[i + 1].has_value();
    if (haveBefore && haveAfter) {
      int32_t won = 0;
      for (size_t k = turns[i].first; k < turns[i].first + turns[i].count; ++k)
        won += record.Lines()[k].boxes;
      review.analysed = true;
      review.before = PositionValue(*valuesBeforeTurn[i]);
      review.best = BestLine(*valuesBeforeTurn[i]);
      // The opponent moves next, so its value counts against this turn's player.
      const ValueRange after = PositionValue(*valuesBeforeTurn[i + 1]);
      review.cost = TsGame::TurnCost(review.before, won, after);
    }
    reviews.push_back(review);
  }
  return reviews;
}

std::optional<size_t> WhereItTurned(const std::vector<TurnReview>& reviews) {
  // A cost of {0, 2} is passed over, since the turn may have lost nothing.
  for (size_t i = 0; i < reviews.size(); ++i)
    if (reviews[i].LostBoxes()) return i;
  return std::nullopt;
}

std::shared_ptr<Minimax> EngineAt(const Model::GameRecord& record, size_t lineCount,
                                  int32_t maxDepth, int32_t timeLimit) {
  auto engine =
      std::make_shared<Minimax>(record.BoardSize(), record.BoardSize(), maxDepth, timeLimit);
  // A count beyond the record gives the position after its last line.
  lineCount = std::min(lineCount, record.Lines().size());
  for (size_t i = 0; i < lineCount; ++i) {
    const Model::Segment& segment = record.Lines()[i].segment;
    engine->AddLine(segment.S(), segment.T(), segment.Direction());
  }
  return engine;
}

}  // namespace Corvanta::Tessellon::Minimax
