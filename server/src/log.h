#pragma once
// The server's log, one line an event, on standard error. Passwords and tokens are never
// handed to it.
#include <string_view>

namespace Tessellon::Server {

void Log(std::string_view line);

}  // namespace Tessellon::Server
