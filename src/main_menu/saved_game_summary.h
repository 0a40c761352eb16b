#pragma once
// What the continue button says of the saved game: its board, who plays it and the score (the
// human's first against the computer), so that the player knows which game comes back.
#include <functional>
#include <string>

#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon {

// `text` gives the catalogue's text of a key in the language in force.
std::string SavedGameSummary(const SavedGame& game,
                             const std::function<std::string(const char*)>& text);

}  // namespace Corvanta::Tessellon
