#pragma once
#include <cstdint>

namespace Corvanta::Tessellon {

// A language in the platform's device-language numbering. Any value that is not
// one of these behaves as English.
using LanguageCode = int32_t;

namespace Language {
inline constexpr LanguageCode English = 10;
inline constexpr LanguageCode French = 14;
inline constexpr LanguageCode Spanish = 34;
}  // namespace Language

}  // namespace Corvanta::Tessellon
