#pragma once
#include <string>
#include <string_view>

namespace Corvanta::Tessellon {

// The boolean settings are stored as texts, not integers: existing preference
// files hold "True"/"False" (and a never-written key reads as "true").

// "True" or "False", capital first letter.
std::string FormatStoredBoolean(bool value);

// Reads "true"/"false" in any letter case, ignoring surrounding white space.
// Any other text (a hand-edited or damaged file) reads as `fallback`, so a bad
// value gives the setting's default instead of an error.
bool ParseStoredBoolean(std::string_view text, bool fallback);

}  // namespace Corvanta::Tessellon
