#pragma once
// Elo ratings: every account starts at 1500; a match moves both ratings by the same amount in
// opposite directions, K = 32 times the gap between the result and the expected one.
#include <cstdint>

namespace Tessellon::Server {

inline constexpr int32_t kStartRating = 1500;

struct RatingChange {
  int32_t delta1 = 0;
  int32_t delta2 = 0;
};

// winner: 0 a draw, 1 or 2 the winning player.
RatingChange EloChange(int32_t rating1, int32_t rating2, int32_t winner);

}  // namespace Tessellon::Server
