#pragma once
// Keeps the board inside the screen whatever its proportions: when the screen is narrower
// than the reference proportions (16:9 in landscape, 9:16 in portrait, a square screen
// counting as portrait), the container "/Boards" is shrunk by f = (W / H) / reference, with
// the depth axis set to 0. A screen that is not narrower leaves a scale this behaviour did not
// set as it is, and undoes its own shrink: a window made narrow and then wide again shows the
// board as it was. The framing is applied when the scene starts and again whenever the screen
// size changes. Main thread only.
#include <optional>

#include "platform/component.h"
#include "platform/math_types.h"

namespace Corvanta::Tessellon {

class CameraBehaviour : public Platform::Component {
 public:
  static constexpr const char* kBoardsPath = "/Boards";
  static constexpr float kLandscapeProportion = 16.0f / 9.0f;
  static constexpr float kPortraitProportion = 9.0f / 16.0f;

  // The factor for a screen of `width` x `height` pixels, in single precision.
  static float FramingFactor(int width, int height);

  // Applies the framing for the present screen size and records that size. A screen without
  // area (a minimised window) is not framed and not recorded: shrinking the boards to
  // nothing could never be undone, as a wide screen keeps the scale it finds.
  void ChangeScreenOrientation();

  // The screen size the framing was last applied for; 0 until then.
  float CurrentWidth() const { return _currentWidth; }
  float CurrentHeight() const { return _currentHeight; }

  void OnStart() override;
  void OnFrame() override;

 private:
  float _currentWidth = 0;
  float _currentHeight = 0;
  // The scale "/Boards" had before this behaviour shrank it, while it is shrunk.
  std::optional<Platform::Vector3> _unshrunkScale;
};

}  // namespace Corvanta::Tessellon
