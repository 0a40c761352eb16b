#include "computer/coach.h"

#include <algorithm>
#include <utility>

#include "computer/minimax.h"

namespace Corvanta::Tessellon::Minimax {

ValueRange PositionValue(const std::vector<LineValue>& values) {
  if (values.empty()) return {0, 0};
  ValueRange best{values.front().low, values.front().high};
  for (const LineValue& value : values) {
    best.low = std::max(best.low, value.low);
    best.high = std::max(best.high, value.high);
  }
  return best;
}

std::optional<LineValue> BestLine(const std::vector<LineValue>& values) {
  std::optional<LineValue> best;
  for (const LineValue& value : values) {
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
      review.cost = {std::max(0, review.before.low - won + after.low),
                     std::max(0, review.before.high - won + after.high)};
    }
    reviews.push_back(review);
  }
  return reviews;
}

std::optional<size_t> WhereItTurned(const std::vector<TurnReview>& reviews) {
  for (size_t i = 0; i < reviews.size(); ++i)
    if (reviews[i].LostBoxes()) return i;
  return std::nullopt;
}

std::shared_ptr<Minimax> EngineAt(const Model::GameRecord& record, size_t lineCount,
                                  int32_t maxDepth, int32_t timeLimit) {
  auto engine =
      std::make_shared<Minimax>(record.BoardSize(), record.BoardSize(), maxDepth, timeLimit);
  lineCount = std::min(lineCount, record.Lines().size());
  for (size_t i = 0; i < lineCount; ++i) {
    const Model::Segment& segment = record.Lines()[i].segment;
    engine->AddLine(segment.S(), segment.T(), segment.Direction());
  }
  return engine;
}

std::shared_ptr<Analyst> Analyst::Start(Model::GameRecord record, std::vector<size_t> lineCounts,
                                        int32_t milliseconds) {
  std::shared_ptr<Analyst> analyst(
      new Analyst(std::move(record), std::move(lineCounts), milliseconds));
  analyst->_worker = Platform::WorkerThread::Start([self = analyst]() mutable {
    self->Run();
    self.reset();  // once the thread no longer runs it holds nothing
  });
  return analyst;
}

Analyst::Analyst(Model::GameRecord record, std::vector<size_t> lineCounts, int32_t milliseconds)
    : _record(std::move(record)),
      _lineCounts(std::move(lineCounts)),
      _milliseconds(milliseconds),
      _results(_lineCounts.size()) {}

void Analyst::Run() {
  // Seconds for the engine's own turn limit: unused by the questions, but a sane value.
  const int32_t seconds = std::max(1, _milliseconds / 1000);
  for (size_t i = 0; i < _lineCounts.size(); ++i) {
    std::shared_ptr<Minimax> engine = EngineAt(_record, _lineCounts[i], kCoachDepth, seconds);
    {
      std::lock_guard lock(_mutex);
      if (_stopped) return;
      _current = engine;
    }
    // A stop from here on drops this question's answer (checked below); the engine forgets one
    // that comes before its search has begun, and the question then ends at its time limit.
    std::vector<LineValue> values = engine->LineValues(_milliseconds);
    std::lock_guard lock(_mutex);
    _current.reset();
    if (_stopped) return;  // a stopped question's bounds are not kept as the answer
    _results[i] = std::move(values);
  }
}

void Analyst::Stop() {
  std::shared_ptr<Minimax> current;
  {
    std::lock_guard lock(_mutex);
    _stopped = true;
    current = _current;
  }
  if (current) current->AiMoveStop();
}

std::vector<std::optional<std::vector<LineValue>>> Analyst::Results() const {
  std::lock_guard lock(_mutex);
  return _results;
}

}  // namespace Corvanta::Tessellon::Minimax
