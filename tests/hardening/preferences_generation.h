#pragma once
// The values the preferences writer saves at each generation, so that a reader can tell a
// whole file of one generation from anything else.
#include <cstdint>
#include <string>

namespace Corvanta::Tessellon::Testing {

inline constexpr const char* kGenerationKey = "Generation";
inline constexpr const char* kPayloadKey = "Payload";

// A text whose length and letters change with every generation (up to a few kilobytes, so a
// save spans several writes' worth of pages).
std::string PayloadOf(int32_t generation);

}  // namespace Corvanta::Tessellon::Testing
