#pragma once
// A hand-built board screen made of plain platform components, for looking at the drawing
// (ts_sdl_demo), for the backend's tests and for its benchmarks. Not the game's scene.
#include "platform/scene.h"

namespace Platform::Sdl::Demo {

struct DemoOptions {
  int BoardSize = 5;       // dots per side
  bool ShowPanel = false;  // a settings-like panel over the board, fully shown
  bool PressedButton = false;
};

// Where the demo puts things, for tests that look at pixels.
// World units between neighbouring dots: every board spans the same width.
inline float DotSpacing(int n) {
  return 4.6f / float(n > 1 ? n - 1 : 1);
}
inline constexpr float kBoardCentreY = -0.45f;

// World position of dot `index` on a board of side n (row 0 at the top).
Vector3 DotPosition(int n, int index);

void BuildBoardScene(Scene& scene, const DemoOptions& options);

}  // namespace Platform::Sdl::Demo
