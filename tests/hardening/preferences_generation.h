#pragma once
// The values the writers save at each generation, so that a reader can tell a whole file of
// one generation from anything else.
#include <cstdint>
#include <string>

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

}  // namespace Corvanta::Tessellon::Testing
