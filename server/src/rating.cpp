/*
 * Computes the rating changes of a match, rounding once and negating so that they sum to zero.
 */
#include "rating.h"

#include <cmath>

namespace Tessellon::Server {

RatingChange EloChange(int32_t rating1, int32_t rating2, int32_t winner) {
  constexpr double kFactor = 32.0;
  // At 1900 against 1500 this is about 0.909, so a win earns 3.
  const double expected1 = 1.0 / (1.0 + std::pow(10.0, (rating2 - rating1) / 400.0));
  const double result1 = winner == 1 ? 1.0 : winner == 2 ? 0.0 : 0.5;
  const auto delta = static_cast<int32_t>(std::lround(kFactor * (result1 - expected1)));
  return {delta, -delta};
}

}  // namespace Tessellon::Server
