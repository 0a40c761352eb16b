#include "computer/coach_analysis.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "computer/coach.h"
#include "computer/computer_opponent.h"
#include "computer/engine_library.h"

namespace Corvanta::Tessellon::Minimax {

CoachAnalysis::CoachAnalysis(Model::GameRecord record, std::vector<size_t> lineCounts,
                             int32_t milliseconds)
    : _record(std::move(record)),
      _lineCounts(std::move(lineCounts)),
      _milliseconds(milliseconds),
      _results(_lineCounts.size()) {
  AskNext();
}

CoachAnalysis::~CoachAnalysis() {
  Stop();
}

void CoachAnalysis::AskNext() {
  _current.reset();
  if (_stopped || _next >= _lineCounts.size()) return;
  // Seconds for the engine's own turn limit: unused by the question, but a sane value.
  const int32_t seconds = std::max(1, _milliseconds / 1000);
  try {
    _current =
        std::make_unique<ComputerOpponent>(_record, _lineCounts[_next], kCoachDepth, seconds);
    _current->RequestLineValues(_milliseconds);
  } catch (const EngineLoadError& error) {
    // Without an engine nothing can be answered: the review shows every turn as not judged.
    std::cerr << "the review has no engine: " << error.what() << '\n';
    _current.reset();
    _stopped = true;
    return;
  }
  ++_next;
}

void CoachAnalysis::Update() {
  // A question of a small position can be answered at once: several may be collected a frame.
  while (_current && _current->IsDone()) {
    _results[_next - 1] = _current->TakeLineValues();
    ++_answered;
    AskNext();
  }
}

void CoachAnalysis::Stop() {
  _stopped = true;
  if (_current) _current->Cancel();
  _current.reset();
}

bool CoachAnalysis::IsRunning() const {
  return _current != nullptr;
}

}  // namespace Corvanta::Tessellon::Minimax
