#pragma once
// A game of the records to be reviewed again: set by the records screen before it loads the
// board scene, taken by the board scene when it starts (as the saved game's continue request
// is). Main thread only.
#include <optional>

#include "records/game_records.h"

namespace Corvanta::Tessellon::Records {

void RequestReview(FinishedGame game);
// The game asked for, once; none when nothing was asked.
std::optional<FinishedGame> TakeReviewRequest();

}  // namespace Corvanta::Tessellon::Records
