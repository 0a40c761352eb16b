/*
 * Holds at most one finished game between two scenes; a second request replaces the first.
 */
#include "records/review_request.h"

#include <utility>

namespace Corvanta::Tessellon::Records {

namespace {
std::optional<FinishedGame> requested;
}

void RequestReview(FinishedGame game) {
  requested = std::move(game);
}

std::optional<FinishedGame> TakeReviewRequest() {
  std::optional<FinishedGame> game = std::move(requested);
  // A moved-from optional still counts as holding a value, so without this the next call would
  // return a game again.
  requested.reset();
  return game;
}

}  // namespace Corvanta::Tessellon::Records
