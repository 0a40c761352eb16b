#pragma once
#include <cstdint>

namespace Corvanta::Tessellon {

// The computer's levels, each the engine's search depth (its maxDepth). The engine searches
// without a depth limit from Hard's depth on; above Easy it may decline boxes.
enum class AiLevel : int32_t {
  Easy = 2,
  Normal = 10,
  Hard = 20,
};

// The depth of a level, as the settings store and the engine take it.
constexpr int32_t Depth(AiLevel level) {
  return static_cast<int32_t>(level);
}

// Whether the engine at `maxDepth` may decline boxes: every depth beyond Easy's reach (above 4).
constexpr bool DeclinesBoxes(int32_t maxDepth) {
  return maxDepth > 4;
}
static_assert(!DeclinesBoxes(Depth(AiLevel::Easy)) && DeclinesBoxes(Depth(AiLevel::Normal)));

}  // namespace Corvanta::Tessellon
