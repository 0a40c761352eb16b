// Helpers shared by the engine's tests: random positions, and what a whole turn achieves.
#pragma once

#include <pthread.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry.h"
#include "reference.h"

namespace TsGame::Testing {

// `count` distinct random lines drawn.
Position RandomPosition(const Geometry& geometry, int count, std::mt19937_64& random);
// Positions with a random number of lines drawn, between `fewest` and every line but one.
std::vector<Position> RandomPositions(const Geometry& geometry, int how_many, int fewest,
                                      uint64_t seed);

// The net boxes the mover gets from `position` by playing `turn` and then both sides playing
// perfectly, or -1000 when `turn` is not one legal whole turn (every line undrawn, every line but
// the last completing a box, the last completing none unless it fills the board).
int TurnValue(const Geometry& geometry, const ReferenceValues& values, Position position,
              const std::vector<int>& turn);

// The processor time `thread` has used so far, user and system.
std::chrono::nanoseconds CpuTime(pthread_t thread);

// Whether `thread` has spent `busy` of processor time before `returned()` says its work is done:
// how a test knows a search is under way (its first steps take microseconds), whatever the
// machine's load. Waits a minute at most, then gives false.
bool SpendsProcessorTime(pthread_t thread, std::chrono::nanoseconds busy,
                         const std::function<bool()>& returned);

// A search that ignored its stop runs on and cannot be ended from outside: the test process ends
// with the failure instead of waiting for it.
[[noreturn]] void EndWithFailure(const std::string& why);

// An environment variable set for the object's lifetime, then put back as it was.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string _name;
  bool _had;
  std::string _before;
};

}  // namespace TsGame::Testing
