#pragma once
#include <cstdint>

namespace Corvanta::Tessellon {

// The value is the scene's build index.
enum class Scenes : int32_t {
  Unknown = -1,
  MainMenuScene = 0,
  LoginScene = 1,
  BoardScene = 2,
  MatchMakerScene = 3,
};

}  // namespace Corvanta::Tessellon
