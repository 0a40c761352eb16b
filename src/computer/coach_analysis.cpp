#include "computer/coach_analysis.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "computer/coach.h"
#include "computer/computer_opponent.h"
#include "computer/engine_library.h"

namespace Corvanta::Tessellon::Minimax {

CoachAnalysis::CoachAnalysis(Model::GameRecord record, std::vector<size_t> lineCounts,
                             int32_t milliseconds, int32_t controlMilliseconds)
    : _record(std::move(record)),
      _lineCounts(std::move(lineCounts)),
      _milliseconds(milliseconds),
      _controlMilliseconds(controlMilliseconds),
      _results(_lineCounts.size()),
      _control(_lineCounts.size()) {
  AskNext();
}

CoachAnalysis::~CoachAnalysis() {
  Stop();
}

void CoachAnalysis::AskNext() {
  _current.reset();
  _askingControl = false;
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
    ++_answered;
    if (_askingControl) {
      _control[_next - 1] = _current->TakeControl();
      AskNext();
      continue;
    }
    _results[_next - 1] = _current->TakeLineValues();
    // The same engine, on the same position, is asked who is in control.
    try {
      _current->RequestControl(_controlMilliseconds);
      _askingControl = true;
    } catch (const EngineLoadError&) {
      AskNext();  // an engine without the question: the values alone
    }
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
