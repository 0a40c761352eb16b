#pragma once
#include <cstdint>

namespace Corvanta::Tessellon {

// Indices into the sound manager's list of effect clips.
enum class SoundEffects : int32_t {
  MOVE_CLICK = 0,
  WRONG_MOVE_CLICK = 1,
  END_GAME = 2,
  BUTTON_CLICK = 3,
  IA_MOVE_CLICK = 4,
};

}  // namespace Corvanta::Tessellon
