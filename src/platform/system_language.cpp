/*
 * Reads a language first as a number, then as a name cut at its first separator and lower-cased,
 * which is looked up in a small table of codes and English words.
 */
#include "platform/system_language.h"

#include <cctype>
#include <charconv>
#include <string>

namespace Platform {

SystemLanguage ParseSystemLanguage(std::string_view text) {
  if (text.empty()) return SystemLanguages::Unknown;
  int32_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be digits, with an optional minus; the number is returned even if no
  // listed language has it.
  if (error == std::errc() && end == text.data() + text.size()) return number;

  std::string name;
  for (char c : text) {
    // Drops region and encoding: "es_ES.UTF-8" becomes "es", "fr-CA" becomes "fr".
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Known {
    const char* code;
    const char* word;
    SystemLanguage language;
  };
  static constexpr Known kKnown[] = {
      {"en", "english", SystemLanguages::English},
      {"fr", "french", SystemLanguages::French},
      {"es", "spanish", SystemLanguages::Spanish},
      {"de", "german", SystemLanguages::German},
      {"it", "italian", SystemLanguages::Italian},
      {"pt", "portuguese", SystemLanguages::Portuguese},
  };
  for (const Known& k : kKnown)
    if (name == k.code || name == k.word) return k.language;
  return SystemLanguages::Unknown;
}

}  // namespace Platform
