/*
 * Derives a repeatable payload from a generation number: 1 to 6000 copies of one letter, so
 * generation 0 gives a single "a".
 */
#include "preferences_generation.h"

namespace Corvanta::Tessellon::Testing {

std::string PayloadOf(int32_t generation) {
  const auto g = static_cast<uint32_t>(generation);
  return std::string(1 + (g * 2654435761u) % 6000, static_cast<char>('a' + g % 26));
}

}  // namespace Corvanta::Tessellon::Testing
