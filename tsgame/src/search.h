// The search: negamax with alpha-beta over positions (value = net boxes still to be won by the side
// to move), a transposition table on canonical positions, zero-window tests around a guess, and
// iterative deepening for depth- and time-limited play. Captures that lose nothing are taken
// without branching and boards of plain chains and loops are valued by ChainSolver, so the search
// only branches where play can differ.
//
// Threads: Solve and Choose run on one calling thread, which may hand the search to more threads
// of its own over the one table (SetThreads); Stop() may be called from any other thread at any
// time and makes every searching thread return within a few thousand nodes.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "chains.h"
#include "geometry.h"
#include "rules.h"
#include "transposition_table.h"
#include "work_sharing.h"

namespace TsGame {

using Clock = std::chrono::steady_clock;

inline constexpr int kUnlimited = kExactDraft;  // a draft that never reaches a leaf evaluation

struct Choice {
  int line = -1;
  int value = 0;       // for the side to move, from the deepest finished iteration
  int draft = 0;       // that iteration's draft (kUnlimited when unlimited)
  bool exact = false;  // the value is the exact value of the position
};

class SearchThread;

class Searcher {
 public:
  Searcher(const Geometry& geometry, size_t tableBytes);
  ~Searcher();

  // Exact value for the side to move, or nullopt when stopped.
  std::optional<int> Solve(Position position);
  // The same within a window, for a caller that only needs the value where it lies above `floor`
  // and below `ceiling`: the exact value there; else a bound, found with fewer tests: a result at
  // or below `floor` is at least the value, one at or above `ceiling` at most the value.
  static constexpr int kNoFloor = -1000, kNoCeiling = 1000;
  std::optional<int> Solve(Position position, int floor, int ceiling);

  // The line to draw now, searched with drafts up to maxDraft (kUnlimited: until exact). No new
  // iteration starts after `soft`; the search is abandoned at `hard` and the last finished
  // iteration answers (or a quick choice if none finished). The position must have a line left.
  Choice Choose(Position position, int maxDraft, Clock::time_point soft, Clock::time_point hard);

  // One zero-window test of the exact value of `position` against `beta`, abandoned at `deadline`
  // or on Stop (nullopt): a value of beta or more is a lower bound of it, one below beta an upper
  // bound. The analysis's building block; one thread.
  std::optional<int> Test(Position position, int beta, Clock::time_point deadline);

  // A move chosen without search: a capture, else a safe line, else the first line left.
  int QuickLine(Position position) const;

  // Leaves valued by the boxes in reach only, without foreseeing the fight for control: the
  // weaker, more human opponent that also never declines boxes.
  void SetPlainEvaluation(bool plain);
  // Leaves judged with the chain battle telling who gets control (JudgeLeaf with a ChainBattle),
  // for the level without a depth limit; each thread keeps its own battle table for the game.
  void SetBattleJudgement(bool battle);

  // Threads searching the one table when the draft is unlimited (at least 1). With one the search
  // is deterministic; a depth-limited search always uses one. The table is made ready for them
  // (TranspositionTable::Share) at the first search on several threads, which a stop also ends
  // while it waits for that, or beforehand by PrepareThreads.
  void SetThreads(int threads);
  // Readies the table for the threads now, so that the first search's time is the search's own.
  void PrepareThreads();
  int Threads() const { return _threads; }

  void Stop() { _stop.store(true, std::memory_order_relaxed); }
  void ClearStop() { _stop.store(false, std::memory_order_relaxed); }
  // Nodes searched by every thread since the searcher was made.
  uint64_t Nodes() const;

 private:
  // The threads' shared state: a finished thread ends the others' search through `done`.
  friend class SearchThread;
  const Geometry& _geometry;
  TranspositionTable _table;
  std::atomic<bool> _stop{false};
  std::atomic<bool> _done{false};
  int _threads = 1;
  bool _plain = false;
  bool _battle = false;
  std::vector<std::unique_ptr<SearchThread>> _workers;  // [0] is the calling thread's
  std::unique_ptr<SearchingNow> _searchingNow;          // once there are several threads
  SharedBounds _rootBounds;  // of the position the threads solve together
};

}  // namespace TsGame
