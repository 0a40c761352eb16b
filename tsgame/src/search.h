// The search: negamax with alpha-beta over positions (value = net boxes still to be won by the side
// to move), a transposition table on canonical positions, zero-window tests around a guess, and
// iterative deepening for depth- and time-limited play. Captures that lose nothing are taken
// without branching and boards of plain chains and loops are valued by ChainSolver, so the search
// only branches where play can differ.
//
// Threads: one thread searches; Stop() may be called from any other thread at any time and makes
// the running search return within a few thousand nodes.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "chains.h"
#include "geometry.h"
#include "rules.h"
#include "transposition_table.h"

namespace TsGame {

using Clock = std::chrono::steady_clock;

inline constexpr int kUnlimited = kExactDraft;  // a draft that never reaches a leaf evaluation

struct Choice {
  int line = -1;
  int value = 0;       // for the side to move, from the deepest finished iteration
  int draft = 0;       // that iteration's draft (kUnlimited when unlimited)
  bool exact = false;  // the value is the exact value of the position
};

class Searcher {
 public:
  Searcher(const Geometry& geometry, size_t tableBytes);

  // Exact value for the side to move, or nullopt when stopped.
  std::optional<int> Solve(Position position);

  // The line to draw now, searched with drafts up to maxDraft (kUnlimited: until exact). No new
  // iteration starts after `soft`; the search is abandoned at `hard` and the last finished
  // iteration answers (or a quick choice if none finished). The position must have a line left.
  Choice Choose(Position position, int maxDraft, Clock::time_point soft, Clock::time_point hard);

  // One zero-window test of the exact value of `position` against `beta`, abandoned at `deadline`
  // or on Stop (nullopt): a value of beta or more is a lower bound of it, one below beta an upper
  // bound. The analysis's building block (defined with it, in analysis.cpp).
  std::optional<int> Test(Position position, int beta, Clock::time_point deadline);

  // A move chosen without search: a capture, else a safe line, else the first line left.
  int QuickLine(Position position) const;

  // Leaves valued by the boxes in reach only, without foreseeing the fight for control: the
  // weaker, more human opponent that also never declines boxes.
  void SetPlainEvaluation(bool plain) { _plain = plain; }

  void Stop() { _stop.store(true, std::memory_order_relaxed); }
  void ClearStop() { _stop.store(false, std::memory_order_relaxed); }
  uint64_t Nodes() const { return _nodes; }

 private:
  // `key` (0: unknown) is the canonical form of `position` when the caller has it, `symmetry`
  // the symmetry that gave it; `givenSides` and `givenImages` (optional) its sides and its images
  // under the symmetries.
  int Search(Position position, int alpha, int beta, int draft, Position key = 0, int symmetry = 0,
             const Sides* givenSides = nullptr, const Geometry::Images* givenImages = nullptr);
  // The value of a line that gives boxes away (`handed`, `bound`: from the move list), from one
  // search of the position after the receiver has taken them all; false when that is not known
  // to tell it. `key`, `symmetry`, `images`: that position's canonical form and images when known
  // (else 0 and null).
  bool Handover(Position position, const Sides& sides, Position handed, int bound, int alpha,
                int beta, int draft, int& value, Position key, int symmetry,
                const Geometry::Images* images);
  int Root(Position position, int alpha, int beta, int draft, int& bestLine);
  int Mtd(Position position, int guess, int draft, int& bestLine);
  int Evaluate(Position position);
  int TableMove(Position position, const TableEntry& entry, int symmetry) const;
  void Poll();

  const Geometry& _geometry;
  TranspositionTable _table;
  ChainSolver _chains;
  std::vector<int> _components;
  std::atomic<bool> _stop{false};
  bool _aborted = false;
  bool _plain = false;
  Clock::time_point _deadline = Clock::time_point::max();
  uint64_t _nodes = 0;
  uint64_t _inexact = 0;  // leaf evaluations and limited table entries used so far
};

}  // namespace TsGame
