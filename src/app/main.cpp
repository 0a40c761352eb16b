// Tessellon: the desktop entry point.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/) {
  std::puts(
      "usage: tessellon [options]\n"
      "The game is not playable yet: this build holds the board model, the\n"
      "platform layer and the engine.");
  return 0;
}
