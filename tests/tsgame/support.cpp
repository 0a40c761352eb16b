/*
 * Builds exact reference tables once per board size, draws random positions repeatable from a
 * seed, and scores a turn by replaying it against the exact values.
 */
#include "support.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "rules.h"

namespace TsGame::Testing {

const Reference& ReferenceFor(int width, int height) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::unique_ptr<Reference>> built;
  // Held through the build, so a second thread asking for the same board waits for the finished
  // table.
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
  // A prefix of the shuffled lines cannot repeat one; count must not exceed the line count.
  for (int i = 0; i < count; ++i) position |= Position{1} << lines[i];
  return position;
}

std::vector<Position> RandomPositions(const Geometry& geometry, int how_many, int fewest,
                                      uint64_t seed) {
  std::mt19937_64 random(seed);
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
    // Checked first because the line that fills the board completes a box yet must end the turn.
    if (position == geometry.AllLines()) return last ? won : kIllegal;
    if ((boxes == 0) != last) return kIllegal;
  }
  // The other side moves next: two boxes won and a value of 3 for it give -1.
  return won - values(position);
}

}  // namespace TsGame::Testing
