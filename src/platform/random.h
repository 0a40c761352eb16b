#pragma once
// Random integers for the game, from a seedable generator (tests seed it).
#include <cstdint>
#include <random>

namespace Platform {

class Random {
 public:
  Random();  // seeded from the system's entropy
  explicit Random(uint64_t seed) : _engine(seed) {}
  void Seed(uint64_t seed) { _engine.seed(seed); }

  // Uniform in [minInclusive, maxExclusive). An empty range raises std::invalid_argument.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);

 private:
  std::mt19937_64 _engine;
};

}  // namespace Platform
