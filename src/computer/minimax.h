#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "computer/line_value.h"
#include "computer/segment_wrapper.h"
#include "platform/worker_thread.h"

namespace Corvanta::Tessellon::Minimax {

// One native engine instance for one game against the computer.
//
// Ownership: hold the bridge in a std::shared_ptr. AiMove hands a share to the
// search thread, so the engine stays alive until a running search returns even
// when every other holder has let go; the engine is deleted exactly once, by
// whichever thread drops the last share.
//
// Threads: construct and call AddLine, AiMove, AiMoveStop and GetLastSegments
// on one thread (the main thread). No lock is taken: the only call meant to
// overlap a running search is AiMoveStop, which the engine accepts from
// another thread. The caller reads GetLastSegments only after the search
// thread has ended.
//
// Errors: a missing engine library or entry point raises EngineLoadError at
// the first call that needs it (TsGame_New: at construction).
class Minimax : public std::enable_shared_from_this<Minimax> {
 public:
  // The name under which the native library is loaded (file libTsGame.so).
  static constexpr const char* LIB_NAME = "TsGame";

  // A new engine on an empty w x h board. The double-cross option is on
  // exactly when DeclinesBoxes(maxDepth) (Normal and Hard, not Easy).
  Minimax(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit);
  ~Minimax();
  Minimax(const Minimax&) = delete;
  Minimax& operator=(const Minimax&) = delete;

  // Tells the engine a segment the human drew; returns the engine's answer.
  bool AddLine(int32_t s, int32_t t, SegmentDirection direction);

  // Starts the computer's search on a new thread whose whole body is one
  // TsGame_MyMove call, and returns the thread at once; the caller asks it
  // IsRunning(). Once it no longer runs it holds no share of the bridge. Throws std::logic_error
  // when the bridge is not held by a std::shared_ptr.
  Platform::WorkerThread AiMove();

  // Asks a running search to end soon; returns at once, without waiting. True when the engine
  // took the request (a search was running); the engine forgets a request sent before its search
  // has begun, and the search then ends at its own time limit.
  bool AiMoveStop();

  // Gives up the search of `search` (a turn or a question whose board was left or restarted),
  // without waiting for it: a search thread that has not called the engine yet skips it, and one
  // under way is asked once to stop. When that stop is not taken while the thread still runs (its
  // thread inside the call, the engine not searching yet), the engine is deleted at once: no
  // search begins on a deleted engine, so the stop cannot be lost. The answer is never read, and
  // the bridge is of no further use. Nothing once `search` no longer runs.
  void AbandonSearch(const Platform::WorkerThread& search);

  // The turn chosen by the last search, in playing order; empty when the
  // engine gives no buffer or a count of 0 or below.
  std::vector<SegmentWrapper> GetLastSegments();

  // --- The coach's questions ---------------------------------------------------------------
  // The value of every open line of the engine's position for the side to move, in the
  // engine's line order, searched for at most `milliseconds` (below 1 counts as 1); empty on a
  // full board or when the engine gives no buffer. Blocks for the search: call it on a worker
  // thread, or use AiLineValues. Changes nothing of the engine's position.
  std::vector<LineValue> LineValues(int32_t milliseconds);
  // Starts LineValues on a new thread, as AiMove starts the search, and returns the thread at
  // once; AiMoveStop ends it early with the bounds found so far. Once it no longer runs,
  // GetLineValues gives its answer. Throws std::logic_error like AiMove.
  Platform::WorkerThread AiLineValues(int32_t milliseconds);
  // The answer of the last AiLineValues; read only once its thread has ended.
  std::vector<LineValue> GetLineValues() const { return _lineValues; }
  // Whether the side to move is in control of the engine's position: it can make the other side
  // be the first to hand over a long chain or a loop. Empty when the engine could not tell within
  // `milliseconds`. Blocks like LineValues; AiControl starts it on a new thread (AiMoveStop does
  // not shorten it), and GetControl gives its answer once that thread has ended.
  std::optional<bool> Control(int32_t milliseconds);
  Platform::WorkerThread AiControl(int32_t milliseconds);
  std::optional<bool> GetControl() const { return _control; }

 private:
  static void* TsGameNew(int32_t w, int32_t h, int32_t maxDepth, int32_t timeLimit,
                         bool doubleCross);
  static bool TsGameAddLine(void* tsGame, int32_t s, int32_t t, int32_t direction);
  static bool TsGameMyMove(void* tsGame);
  static bool TsGameMyMoveStop(void* tsGame);
  static const void* TsGameGetLastSegments(void* tsGame);
  static bool TsGameDelete(void* tsGame);
  static const void* TsGameLineValues(void* tsGame, int32_t milliseconds);
  static int32_t TsGameControl(void* tsGame, int32_t milliseconds);

  void* const tsGame;
  std::vector<LineValue> _lineValues;  // written by the thread of AiLineValues only
  std::optional<bool> _control;        // written by the thread of AiControl only
  // Set by AbandonSearch: a search thread that has not called the engine yet does not.
  std::atomic<bool> _abandoned{false};
  // Set by AbandonSearch when it had to delete the engine itself.
  std::atomic<bool> _deleted{false};
};

}  // namespace Corvanta::Tessellon::Minimax
