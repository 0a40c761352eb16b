/*
 * Fits the boards to the screen at start and again in any frame whose screen size differs from the
 * one last recorded.
 */
#include "presentation/camera_behaviour.h"

#include "platform/application.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {

float CameraBehaviour::FramingFactor(int width, int height) {
  const float reference = width > height ? kLandscapeProportion : kPortraitProportion;
  // For example, 1200 x 900 gives 1.333 / 1.778 = 0.75, so the boards shrink; a square gives 1 /
  // 0.5625 = 1.78 and they do not.
  return (static_cast<float>(width) / static_cast<float>(height)) / reference;
}

void CameraBehaviour::ChangeScreenOrientation() {
  const int width = App().ScreenWidth();
  const int height = App().ScreenHeight();
  if (width <= 0 || height <= 0) return;
  const float factor = FramingFactor(width, height);
  if (Platform::SceneObject* boards = App().CurrentScene().Find(kBoardsPath)) {
    if (factor < 1.0f) {
      // Saved at the first shrink only: a second one, say from 0.75 to 0.5, would otherwise record
      // 0.75 as the scale to return to.
      if (!_unshrunkScale) _unshrunkScale = boards->LocalScale();
      boards->SetLocalScale({factor, factor, 0});
    } else if (_unshrunkScale) {
      boards->SetLocalScale(*_unshrunkScale);
      _unshrunkScale.reset();
    }
  }
  _currentWidth = static_cast<float>(width);
  _currentHeight = static_cast<float>(height);
}

void CameraBehaviour::OnStart() {
  ChangeScreenOrientation();
}

void CameraBehaviour::OnFrame() {
  if (static_cast<float>(App().ScreenWidth()) != _currentWidth ||
      static_cast<float>(App().ScreenHeight()) != _currentHeight)
    ChangeScreenOrientation();
}

}  // namespace Corvanta::Tessellon
