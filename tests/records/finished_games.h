#pragma once
// Whole games for the records' tests: played to the end by a fixed rule, so that each has a
// known result.
#include <cstdint>

#include "model/game_record.h"
#include "records/game_records.h"

namespace Corvanta::Tessellon::Testing {

// A whole game on `size` dots of random free lines drawn in the order `seed` gives, each player
// moving again after completing a box.
Model::GameRecord RandomGame(int32_t size, uint32_t seed);

// A whole game on `size` dots in which player 1 ends with `player1Boxes` boxes, and whose last
// line is `lastPlayer`'s when that is 1 or 2 (found among games of random lines drawn from fixed
// seeds; fails the test when none is such).
Model::GameRecord GameWithScore(int32_t size, int32_t player1Boxes, int32_t lastPlayer = 0);

// A finished game against the computer at `level`, the computer playing `aiPlayer`, which the
// player won, lost or drew by `margin` boxes (draws only exist on 5x5 dots: 16 boxes).
Records::FinishedGame ComputerGame(int32_t size, int32_t level, int32_t aiPlayer,
                                   Records::Outcome outcome, int32_t margin);
// A finished game between two players that player 1 won, lost or drew by `margin` boxes.
Records::FinishedGame TwoPlayerGame(int32_t size, Records::Outcome outcome, int32_t margin);

}  // namespace Corvanta::Tessellon::Testing
