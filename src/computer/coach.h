#pragma once
// The coach: what the engine's line values say about a position and about the turns of a
// recorded game. CoachAnalysis (coach_analysis.h) asks the engine for them.
//
// Values are boxes won net by the player to move, from the engine's perfect play, as ranges:
// a value the engine could not settle in its time is a range and is never shown as exact.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/ai_level.h"
#include "computer/line_value.h"
#include "model/game_record.h"

namespace Corvanta::Tessellon::Minimax {

class Minimax;

// The engine's level for the coach's questions: no depth limit, boxes may be declined.
inline constexpr int32_t kCoachDepth = Depth(AiLevel::Hard);

struct ValueRange {
  int32_t low = 0;
  int32_t high = 0;
  bool Exact() const noexcept { return low == high; }
  friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

// The value of the position whose open lines are worth `values`: the best of them. A full board
// (no line) is worth 0.
ValueRange PositionValue(const std::vector<LineValue>& values);

// The line to play: the highest lower bound, then an exact value, then the highest upper bound,
// then the engine's order. None when no line is open.
std::optional<LineValue> BestLine(const std::vector<LineValue>& values);

// What one turn of a recorded game was worth.
struct TurnReview {
  Model::RecordedTurn turn;
  bool analysed = false;          // the values around the turn are known (perhaps as ranges)
  ValueRange before;              // the position's value for the turn's player, before it
  std::optional<LineValue> best;  // the best first line there
  ValueRange cost;                // boxes the turn gave up against the best play, 0 or more

  bool IsBest() const noexcept { return analysed && cost.high == 0; }
  bool LostBoxes() const noexcept { return analysed && cost.low > 0; }
};

// The review of `record`'s turns. valuesBeforeTurn[i] holds the line values of the position
// before turn i, for i from 0 to the number of turns (the last: the position after the last
// turn, on a full board the empty list); a missing entry leaves the turns next to it unanalysed.
// A turn that won k boxes and left its opponent a position worth w achieved k - w; its cost is
// the position's value before it minus that.
std::vector<TurnReview> ReviewTurns(
    const Model::GameRecord& record,
    const std::vector<std::optional<std::vector<LineValue>>>& valuesBeforeTurn);

// The first turn that surely gave boxes away ("where it turned"); none when no turn did.
std::optional<size_t> WhereItTurned(const std::vector<TurnReview>& reviews);

// A new engine at the coach's level on the position after the first `lineCount` lines of
// `record`, every line told with AddLine: how the game gets an engine back to any position,
// since the engine has no take-back. `timeLimit` is the engine's seconds per turn.
std::shared_ptr<Minimax> EngineAt(const Model::GameRecord& record, size_t lineCount,
                                  int32_t maxDepth, int32_t timeLimit);

}  // namespace Corvanta::Tessellon::Minimax
