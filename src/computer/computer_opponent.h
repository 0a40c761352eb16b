#pragma once
// The computer opponent of one game: its engine, the one worker thread a search runs on, and the
// end of that search. The board scene's turns and the coach's hints ask through it; none of them
// holds an engine or a thread of its own.
//
// Threads: every method on one thread (the main thread). A request runs on a worker thread that
// holds a share of the engine until the engine's call returns, so the engine outlives a board
// left mid-search and is deleted once, by whichever thread lets go last.
//
// Ending a request: Stop() keeps its answer (the engine ends its search within milliseconds and
// gives a whole turn, or the bounds it has), Cancel() drops it. Neither waits, and neither is
// lost: the engine forgets a stop that reaches it before its search has begun, so a stop not yet
// taken goes again with each IsDone() of the caller waiting for the answer; a cancel is done at
// once and its answer is never given, whatever the timing (a search thread that has not called
// the engine yet skips it; an answer that comes after the cancel is not read). A cancelled search
// caught between the two ends at its own time limit, and nothing waits for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "computer/line_value.h"
#include "computer/segment_wrapper.h"
#include "model/game_record.h"
#include "model/segment.h"
#include "platform/worker_thread.h"

namespace Corvanta::Tessellon::Minimax {

class Minimax;

class ComputerOpponent {
 public:
  // An engine on an empty board of `boardSize` dots at the level `maxDepth` (an AiLevel's
  // depth), whose turns take at most `aiSeconds`.
  ComputerOpponent(int32_t boardSize, int32_t maxDepth, int32_t aiSeconds);
  // An engine on the position after the first `lineCount` lines of `record`.
  ComputerOpponent(const Model::GameRecord& record, size_t lineCount, int32_t maxDepth,
                   int32_t aiSeconds);
  // Cancels a running request.
  ~ComputerOpponent();
  ComputerOpponent(const ComputerOpponent&) = delete;
  ComputerOpponent& operator=(const ComputerOpponent&) = delete;

  // Tells the engine a line of the game that it did not choose itself. False when the engine
  // refused it (a line drawn already, or a request running).
  bool AddLine(const Model::Segment& segment);

  // Starts the engine's turn, or the values of every open line searched for at most
  // `milliseconds`. Throws std::logic_error while a request runs, and after a cancel.
  void RequestTurn();
  void RequestLineValues(int32_t milliseconds);
  // Starts asking who is in control of the position (Minimax::Control). Throws like the others,
  // and EngineLoadError when the engine has no such question.
  void RequestControl(int32_t milliseconds);

  // True when no request runs: none was made, it has answered, or it was cancelled. While a
  // stop waits for a search that had not begun when it was sent, each call sends it again, so
  // a caller that waits for the answer gets it soon after the search begins.
  bool IsDone();
  // Asks a running request to answer soon. Nothing when none runs.
  void Stop();
  // Gives up a running request: done at once, its answer dropped. The opponent takes no request
  // after a cancel (its engine may still be busy with the one given up): make a new one.
  void Cancel();

  // The answer of the last request once done (empty while running, when cancelled, or when the
  // request was of the other kind), given once.
  std::vector<SegmentWrapper> TakeTurn();
  std::vector<LineValue> TakeLineValues();
  // Whether the side to move is in control; empty when the engine could not tell.
  std::optional<bool> TakeControl();

 private:
  enum class Request { None, Turn, LineValues, Control };
  void BeginRequest();
  void Collect();

  std::shared_ptr<Minimax> _engine;
  Platform::WorkerThread _worker;    // the running request's search
  Request _running = Request::None;  // the request not yet collected
  bool _cancelled = false;
  bool _stopPending = false;  // a stop the engine has not taken yet
  std::vector<SegmentWrapper> _turn;
  std::vector<LineValue> _lineValues;
  std::optional<bool> _control;
};

}  // namespace Corvanta::Tessellon::Minimax
