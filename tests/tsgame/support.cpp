/*
 * Builds the boards that the tests run on and judges the turns and threads they watch. Random
 * positions come from a seeded generator, so a failing case can be repeated. A turn is replayed
 * line by line and scored with values from the shared reference tables. The remaining helpers
 * measure a thread's processor time, end a stuck process and restore environment variables.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "rules.h"

namespace TsGame::Testing {

// The lock is held while a table is built, so a second thread asking for the same board waits
// instead of building it again.
const Reference& ReferenceFor(int width, int height) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::unique_ptr<Reference>> built;
  std::lock_guard lock(mutex);
  auto& slot = built[{width, height}];
  if (!slot) slot = std::make_unique<Reference>(width, height);
  return *slot;
}

Position RandomPosition(const Geometry& geometry, int count, std::mt19937_64& random) {
  std::vector<int> lines(geometry.LineCount());
  for (int l = 0; l < geometry.LineCount(); ++l) lines[l] = l;
  std::shuffle(lines.begin(), lines.end(), random);
  Position position = 0;
  // Needs count to be at most LineCount(), or the shuffled list is read past its end.
  for (int i = 0; i < count; ++i) position |= Position{1} << lines[i];
  return position;
}

std::vector<Position> RandomPositions(const Geometry& geometry, int how_many, int fewest,
                                      uint64_t seed) {
  std::mt19937_64 random(seed);
  // At least one line stays open, so there is a move to make in every position.
  std::uniform_int_distribution<int> count(fewest, geometry.LineCount() - 1);
  std::vector<Position> positions;
  for (int i = 0; i < how_many; ++i)
    positions.push_back(RandomPosition(geometry, count(random), random));
  return positions;
}

int TurnValue(const Geometry& geometry, const ReferenceValues& values, Position position,
              const std::vector<int>& turn) {
  constexpr int kIllegal = -1000;
  if (turn.empty()) return kIllegal;
  int won = 0;
  for (size_t i = 0; i < turn.size(); ++i) {
    const int line = turn[i];
    if (line < 0 || line >= geometry.LineCount() || (position >> line & 1)) return kIllegal;
    const int boxes = Completes(geometry, position, line);
    position |= Position{1} << line;
    won += boxes;
    const bool last = i + 1 == turn.size();
    // Must come before the next check: the last line of a board completes a box, yet no line can
    // follow it.
    if (position == geometry.AllLines()) return last ? won : kIllegal;
    if ((boxes == 0) != last) return kIllegal;
  }
  // The opponent moves next: 2 boxes won, leaving a position worth 3, give -1.
  return won - values(position);
}

std::chrono::nanoseconds CpuTime(pthread_t thread) {
  clockid_t clock;
  timespec now{};
  // An unreadable clock counts as zero time, so the caller's wait ends by its other conditions.
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &now) != 0) return {};
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

bool SpendsProcessorTime(pthread_t thread, std::chrono::nanoseconds busy,
                         const std::function<bool()>& returned) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (CpuTime(thread) < busy) {
    if (returned() || std::chrono::steady_clock::now() > bound) return false;
    std::this_thread::yield();
  }
  return !returned();
}

void EndWithFailure(const std::string& why) {
  ADD_FAILURE() << why;
  std::fflush(stdout);
  std::fflush(stderr);
  // Skips destructors, which could block or abort on a thread still running; hence the flushes by
  // hand.
  std::_Exit(1);
}

// The old value is copied before setenv can invalidate getenv's pointer.
ScopedEnvironment::ScopedEnvironment(const char* name, const char* value)
    : _name(name), _had(std::getenv(name) != nullptr), _before(_had ? std::getenv(name) : "") {
  setenv(name, value, 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (_had)
    setenv(_name.c_str(), _before.c_str(), 1);
  else
    unsetenv(_name.c_str());
}

}  // namespace TsGame::Testing
