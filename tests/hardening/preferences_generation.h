#pragma once
// The values the writers save at each generation, so that a reader can tell a whole file of
// one generation from anything else.
#include <cstdint>
#include <string>

#include "records/game_records.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon::Testing {

inline constexpr const char* kGenerationKey = "Generation";
inline constexpr const char* kPayloadKey = "Payload";

// A text whose length and letters change with every generation (up to a few kilobytes, so a
// save spans several writes' worth of pages).
std::string PayloadOf(int32_t generation);

// A game of two players on 4x4 dots whose hints count is `generation` and whose record is the
// first 1 to 12 horizontal lines (no box completed), their number changing with it.
SavedGame SavedGameOf(int32_t generation);

// The game the records' writer adds at `generation`: a whole game on 4x4 dots against the
// computer at the easy level, of random lines from that seed, finished at second `generation`.
Records::FinishedGame FinishedGameOf(int32_t generation);
// The games the tallies of `records` count, which is the generation the writer saved last.
int32_t GamesCounted(const Records::GameRecords& records);

}  // namespace Corvanta::Tessellon::Testing
