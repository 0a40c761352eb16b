#include "scenes/board_scene_coach.h"

#include "board_scene/review_controller.h"
#include "platform/application.h"
#include "platform/smart_banner.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "scenes/scene_builders.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::SceneObject;

// The strip under the board, just above the banner (reference pixels from the bottom).
constexpr float kStripMargin = 8;
constexpr float kStripHeight = 56;
constexpr Platform::Color kNoticeColor{1, 0.96f, 0.85f, 1};

// Placed for the screen the scene is built for, as the boards are.
Layout Strip(const SceneObject& canvas) {
  const int width = canvas.App().ScreenWidth(), height = canvas.App().ScreenHeight();
  float banner = 80;  // on the reference screen
  if (width > 0 && height > 0) {
    const float scale = canvas.Get<Platform::Canvas>().ScaleFactor(width, height);
    if (scale > 0) banner = Platform::SmartBannerHeight(height) / scale;
  }
  return {{0, 0}, {1, 0}, {0, banner + kStripMargin}, {0, kStripHeight}, {0.5f, 0}};
}

}  // namespace

void BuildCoachControls(SceneObject& canvas, const Platform::Ref<BoardSceneController>& controller) {
  SceneObject& coach = Element(canvas, "Coach", Strip(canvas));
  // Narrow, so that the end of the game's show-result button fits between them.
  ButtonElement(coach, "UndoButton", {{0, 0.5f}, {0, 0.5f}, {62, 0}, {104, 50}}, "",
                Palette::kButton, [controller] {
                  if (controller) controller->Undo();
                });
  ButtonElement(coach, "HintButton", {{1, 0.5f}, {1, 0.5f}, {-62, 0}, {104, 50}}, "",
                Palette::kButton, [controller] {
                  if (controller) controller->Hint();
                });
  for (const char* name : {"UndoButton", "HintButton"})
    coach.Get(name).Get("Text").Get<Platform::InterfaceText>().SetFontSize(22);
  SceneObject& notice = Element(coach, "NoticeText", {{0, 0}, {1, 1}, {}, {-20, 0}});
  auto& card = notice.Add<Platform::Image>();
  card.SetColor(kNoticeColor);
  card.SetCornerRadius(12);
  TextElement(notice, "Text", kFill, "", 18, Palette::kInk);
  notice.SetActive(false);

  SceneObject& bar = Element(canvas, "ReviewBar", kFill);
  auto& review = bar.Add<ReviewController>();
  const Platform::Ref<ReviewController> ref(&review);
  TextElement(bar, "TurnText", {{0, 1}, {1, 1}, {0, -235}, {-20, 36}}, "", 26, Palette::kInk);
  TextElement(bar, "VerdictText", {{0, 1}, {1, 1}, {0, -276}, {-20, 34}}, "", 20,
              Palette::kMutedInk);
  SceneObject& steps = Element(bar, "Buttons", Strip(canvas));
  struct Step {
    const char* name;
    const char* caption;
    float x;
    void (ReviewController::*action)();
  };
  const Step stepList[] = {
      {"StartButton", "\u00ab", -170, &ReviewController::First},
      {"BackButton", "\u2039", -85, &ReviewController::Previous},
      {"ForwardButton", "\u203a", 0, &ReviewController::Next},
      {"EndButton", "\u00bb", 85, &ReviewController::Last},
      {"CloseButton", "\u00d7", 170, &ReviewController::Close},
  };
  for (const Step& step : stepList) {
    ButtonElement(steps, step.name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {step.x, 0}, {70, 50}},
                  step.caption, step.action == &ReviewController::Close ? Palette::kHeader
                                                                        : Palette::kButton,
                  [ref, action = step.action] {
                    if (ref) (ref.Get()->*action)();
                  });
  }
}

void AddCoachToGameOverPanel(SceneObject& gameOverPanel) {
  SceneObject& content = gameOverPanel.Get("Table/Content");
  // Under the winner line, above the rows of the result.
  TextElement(content, "CoachHintsText", {{0, 1}, {1, 1}, {0, -86}, {0, 28}}, "", 19,
              Palette::kMutedInk);
  ButtonElement(gameOverPanel, "ReviewButton", At({0, -305}, {260, 56}), "", Palette::kSecondButton,
                [panel = Platform::Ref<SceneObject>(&gameOverPanel)] {
                  if (!panel) return;
                  SceneObject* bar = panel->OwnerScene().Find("/CanvasFront/ReviewBar");
                  if (auto* review = bar != nullptr ? bar->Find<ReviewController>() : nullptr)
                    review->Open();
                });
}

}  // namespace Corvanta::Tessellon::SceneData
