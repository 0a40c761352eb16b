/*
 * Runs one engine request at a time on a worker thread and gives its answer out once. A request
 * starts through BeginRequest, is polled with IsDone, and is read by Collect when a Take method is
 * called. The steps share _running, which stays set after the search ends until the answer is
 * collected or cancelled.
 */
#include "computer/computer_opponent.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "computer/coach.h"
#include "computer/minimax.h"

namespace Corvanta::Tessellon::Minimax {

ComputerOpponent::ComputerOpponent(int32_t boardSize, int32_t maxDepth, int32_t aiSeconds)
    : _engine(std::make_shared<Minimax>(boardSize, boardSize, maxDepth, aiSeconds)) {}

ComputerOpponent::ComputerOpponent(const Model::GameRecord& record, size_t lineCount,
                                   int32_t maxDepth, int32_t aiSeconds)
    : _engine(EngineAt(record, lineCount, maxDepth, aiSeconds)) {}

ComputerOpponent::~ComputerOpponent() {
  Cancel();
}

bool ComputerOpponent::AddLine(const Model::Segment& segment) {
  return _engine->AddLine(segment.S(), segment.T(), segment.Direction());
}

// Both checks come before anything is cleared, so a refused request leaves an earlier answer in
// place.
void ComputerOpponent::BeginRequest() {
  if (_cancelled) throw std::logic_error("ComputerOpponent: a request after a cancel");
  if (!IsDone()) throw std::logic_error("ComputerOpponent: a request while one runs");
  Collect();  // a finished answer nobody took gives way to the new request
  _turn.clear();
  _lineValues.clear();
  _control.reset();
  _stopPending = false;
}

void ComputerOpponent::RequestTurn() {
  BeginRequest();
  _worker = _engine->AiMove();
  _running = Request::Turn;
}

void ComputerOpponent::RequestLineValues(int32_t milliseconds) {
  BeginRequest();
  _worker = _engine->AiLineValues(milliseconds);
  _running = Request::LineValues;
}

void ComputerOpponent::RequestControl(int32_t milliseconds) {
  BeginRequest();
  _worker = _engine->AiControl(milliseconds);
  // Set only once the engine call has returned: if that throws, IsDone still reports true and
  // another request can follow.
  _running = Request::Control;
}

bool ComputerOpponent::IsDone() {
  if (_running == Request::None || !_worker.IsRunning()) return true;
  if (_stopPending) _stopPending = !_engine->AiMoveStop();
  return false;
}

void ComputerOpponent::Stop() {
  // The flag may outlive a search that has already ended. IsDone then returns before using it, and
  // BeginRequest clears it, so it cannot stop the next request.
  if (_running != Request::None) _stopPending = !_engine->AiMoveStop();
}

void ComputerOpponent::Cancel() {
  // An idle opponent stays usable, but a finished answer not yet collected still counts as a
  // request and is dropped.
  if (_running == Request::None) return;
  _cancelled = true;
  _stopPending = false;
  _running = Request::None;  // whatever the search gives from now on is never read
  _engine->AbandonSearch(_worker);
}

void ComputerOpponent::Collect() {
  if (_running == Request::None || _worker.IsRunning()) return;
  // The search thread has returned: its buffers are read while no search runs.
  if (_running == Request::Turn) _turn = _engine->GetLastSegments();
  if (_running == Request::LineValues) _lineValues = _engine->GetLineValues();
  if (_running == Request::Control) _control = _engine->GetControl();
  _running = Request::None;
}

std::vector<SegmentWrapper> ComputerOpponent::TakeTurn() {
  Collect();
  return std::exchange(_turn, {});
}

// Called after a RequestTurn that has finished, this returns an empty list, while Collect keeps
// the turn for TakeTurn.
std::vector<LineValue> ComputerOpponent::TakeLineValues() {
  Collect();
  return std::exchange(_lineValues, {});
}

// Empty also while the search runs, so only IsDone tells an unknown answer from one still to come.
std::optional<bool> ComputerOpponent::TakeControl() {
  Collect();
  return std::exchange(_control, std::nullopt);
}

}  // namespace Corvanta::Tessellon::Minimax
