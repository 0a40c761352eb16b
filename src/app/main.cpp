// Tessellon: the desktop entry point.
#include <iostream>

#include "app/game_run.h"

int main(int argc, char** argv) {
  return Corvanta::Tessellon::App::Main(argc, argv, std::cout, std::cerr);
}
