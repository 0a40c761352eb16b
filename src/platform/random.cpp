/*
 * Draws integers from a half-open range out of the object's own engine, which each draw advances.
 */
#include "platform/random.h"

#include <stdexcept>
#include <string>

namespace Platform {

Random::Random() : _engine(std::random_device{}()) {}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive)
    throw std::invalid_argument("maxExclusive: the range [" + std::to_string(minInclusive) + ", " +
                                std::to_string(maxExclusive) + ") is empty");
  // The distribution includes both ends: Range(0, 6) picks 0 to 5. The check above also keeps the
  // subtraction from overflowing.
  std::uniform_int_distribution<int32_t> pick(minInclusive, maxExclusive - 1);
  return pick(_engine);
}

}  // namespace Platform
