#pragma once
// One run of the game from its command line: picks the backend, registers the scenes, opens
// the first one and runs frames until the player quits, the window closes, --frames have run
// or the script quits. Errors are written to `err`.
#include <iosfwd>

#include "app/command_line.h"

namespace Corvanta::Tessellon::App {

// Exit codes of the game.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailureToRun = 1;  // no window, a frame that cannot be written
inline constexpr int kExitBadArguments = 2;  // a bad option or script line

int RunGame(const CommandLine& line, std::ostream& err);

// The whole program: parses `argv`, prints --help to `out`, runs the game.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace Corvanta::Tessellon::App
