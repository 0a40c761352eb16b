#pragma once
// The review's words for why a turn was good or bad (a TurnStory), in the language of `text`:
// what the turn handed over or declined, then whether it gave control away and who must now
// open the long chains. Empty when there is nothing to say.
#include <cstdint>
#include <functional>
#include <string>

#include "computer/coach_explain.h"

namespace Corvanta::Tessellon {

// Who played the turn, as the review names them.
enum class Turner { You, Computer, Player };

std::string ReviewWhy(const Minimax::TurnStory& story, Turner turner, int32_t player,
                      const std::function<std::string(const char* key)>& text);

}  // namespace Corvanta::Tessellon
