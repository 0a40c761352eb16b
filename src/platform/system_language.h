#pragma once
// The device language in the platform's numbering (the numbers the game stores).
#include <cstdint>
#include <string_view>

namespace Platform {

using SystemLanguage = int32_t;

namespace SystemLanguages {
inline constexpr SystemLanguage English = 10;
inline constexpr SystemLanguage French = 14;
inline constexpr SystemLanguage German = 15;
inline constexpr SystemLanguage Italian = 21;
inline constexpr SystemLanguage Portuguese = 28;
inline constexpr SystemLanguage Spanish = 34;
inline constexpr SystemLanguage Unknown = 42;
}  // namespace SystemLanguages

// From a locale or language name: "es", "es_ES.UTF-8", "fr-CA", "en", "Spanish", or a number
// of the numbering above. Unknown for anything else (empty, "C", "POSIX", ...).
SystemLanguage ParseSystemLanguage(std::string_view text);

}  // namespace Platform
