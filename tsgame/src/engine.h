// One computer opponent for one game: its board, its search and the last turn it published.
// The C functions of tsgame.h are a thin layer over this class.
//
// Threads: MyMove or LineValues may run on one thread while Stop is called from another; every
// other member is called while neither runs. Neither clears the stop flag itself: a caller that
// lets other threads stop its searches clears it (ClearStop) before they can see the search as
// running, so that no stop they send can land before the clearing and be lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "chain_battle.h"
#include "geometry.h"
#include "search.h"

namespace TsGame {

inline constexpr size_t kDefaultTableBytes = size_t{64} << 20;
// The table of the level without a depth limit on boards of more than 40 lines (6x6 dots): its
// exact searches of the opening outgrow 64 MiB.
// Measured: with 16 lines drawn, half the nodes in 256 MiB; 1 GiB saves little more (engine notes).
inline constexpr size_t kLargeExactTableBytes = size_t{256} << 20;
// From this depth on the search has no depth limit: it deepens until the position is solved.
inline constexpr int kUnlimitedFromDepth = 20;

struct EngineOptions {
  int width = 5;
  int height = 5;
  int maxDepth = 20;
  double timeLimitSeconds = 1;  // 0 or less: no time limit
  bool doubleCross = true;      // false: always take every box that can be taken
  size_t tableBytes = 0;        // 0: DefaultTableBytes for the board and the level
  // Threads searching one table at the level without a depth limit; 0: DefaultThreads(). The
  // depth-limited levels search on one thread.
  int threads = 0;
  // The leaves of the depth-limited searches of the level without a depth limit judged with the
  // chain battle telling who gets control (see leaf_judgement.h). Off in the game: measured, it
  // has not won more.
  bool battleLeaves = false;
};

// The table an engine takes unless told otherwise: kLargeExactTableBytes for the level without a
// depth limit on a board of more than 40 lines, else kDefaultTableBytes.
size_t DefaultTableBytes(const Geometry& geometry, int maxDepth);

// The engine's own choice of threads: up to four, never more than the hardware has.
int DefaultThreads();

class Engine {
 public:
  // Null when the board is not supported.
  static std::unique_ptr<Engine> Create(const EngineOptions& options);

  // False, changing nothing, for a line not on the board, a bad direction or a drawn line.
  bool AddLine(int s, int t, int direction);
  // Chooses, applies and publishes the whole turn; false (with an empty turn) on a full board.
  // After a Stop that no ClearStop followed, it (as LineValues) returns within a few thousand
  // nodes.
  bool MyMove();
  void Stop() { _searcher.Stop(); }
  void ClearStop() { _searcher.ClearStop(); }
  // Values every open line of the board for the side to move, searching for at most
  // `milliseconds` (at least 1) or until Stop, and publishes them: count, then (s, t, direction,
  // low, high) per open line in index order, as little-endian 32-bit integers. Changes nothing of
  // the board or of the published turn.
  const int32_t* LineValues(int milliseconds);
  // Whether the side to move is in control (MoverInControl): 1, 0, or -1 when that was not
  // decided within `milliseconds` (at least 1). Changes nothing of the board or of the published
  // turn.
  int Control(int milliseconds);

  // count, then (s, t, direction) per line, as little-endian 32-bit integers.
  const int32_t* LastSegments() const { return _buffer.data(); }
  const std::vector<int>& LastTurn() const { return _lastTurn; }
  // Every line of the last turn was chosen by an exact search (or taken as a free capture).
  bool LastTurnExact() const { return _lastTurnExact; }

  const Geometry& Board() const { return *_geometry; }
  Position Lines() const { return _position; }
  Searcher& Search() { return _searcher; }
  // Replaces the board (the tool and the tests start from given positions).
  void SetLines(Position position) { _position = position & _geometry->AllLines(); }

 private:
  Engine(const EngineOptions& options, std::unique_ptr<Geometry> geometry);
  // Makes `turn` the published turn (taking its contents); allocates before changing anything.
  void Publish(std::vector<int>& turn, bool exact);

  EngineOptions _options;
  std::unique_ptr<Geometry> _geometry;
  Searcher _searcher;
  Position _position = 0;
  std::vector<int> _lastTurn;
  bool _lastTurnExact = false;
  std::vector<int32_t> _buffer;
  std::vector<int32_t> _valuesBuffer;
  std::unique_ptr<ChainBattle> _battle;  // made at the first Control
};

}  // namespace TsGame
