// Helpers shared by the engine's tests: random positions, and what a whole turn achieves.
#pragma once

#include <cstdint>
#include <random>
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

}  // namespace TsGame::Testing
