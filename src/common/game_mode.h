#pragma once
#include <cstdint>

namespace Corvanta::Tessellon {

// Stored as its integer value under "SelectedGameMode".
enum class GameMode : int32_t {
  SinglePlayer = 0,  // against the computer
  Multiplayer = 1,   // two players on one device
  Online = 2,
};

}  // namespace Corvanta::Tessellon
