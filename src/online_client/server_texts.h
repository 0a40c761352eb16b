#pragma once
// The text-catalogue key that says an answer's code in the player's language; none for a code
// the catalogue does not word (the server's English message is shown then).
#include <string_view>

namespace Corvanta::Tessellon::Online {

// Codes::kUnreachable's key takes the server's address as {0}.
const char* TextKeyForCode(std::string_view code);

}  // namespace Corvanta::Tessellon::Online
