#pragma once
// How long the soak runs go: small counts by default, larger ones from the environment.
//   TESSELLON_SOAK_GAMES      engine games per level and board size (default 2; CI's
//                             sanitizer run plays 200)
//   TESSELLON_SOAK_STOP_MS    milliseconds a turn may think before it is stopped (default 10)
//   TESSELLON_SOAK_SCENES     board scene loads (default 1000)
//   TESSELLON_SOAK_ABANDON    every how many loads a search is abandoned (default 25)
#include <string>

namespace Corvanta::Tessellon::Testing {

int SoakCount(const char* variable, int fallback);

// Threads of this process now (from /proc/self/task).
int ThreadCount();
// Threads of this process before a test starts any: a thread is started and joined first, since
// a sanitizer's runtime may add a helper thread of its own at the first one.
int BaselineThreadCount();
// Waits (up to `seconds`) until at most `count` threads run; the count reached.
int WaitForThreads(int count, double seconds);

}  // namespace Corvanta::Tessellon::Testing
