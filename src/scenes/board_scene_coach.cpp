#include "scenes/board_scene_coach.h"

#include <iterator>
#include <string>

#include "assets/asset_paths.h"
#include "board_scene/review_controller.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/smart_banner.h"
#include "presentation/loading_circle_behaviour.h"
#include "scenes/scene_builders.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

using Platform::SceneObject;

// The strip under the board, just above the banner (reference pixels from the bottom).
constexpr float kStripMargin = 8;
constexpr float kStripHeight = 56;

// The review's step buttons: in portrait a row across the strip under the board; in landscape
// a narrower row in the column of player 2's card (beside the board, where the show-result
// button stands after the end, which the open review hides).
struct Step {
  const char* name;
  const char* caption;
  void (ReviewController::*action)();
};
constexpr Step kSteps[] = {
    {"StartButton", "\u00ab", &ReviewController::First},
    {"BackButton", "\u2039", &ReviewController::Previous},
    {"ForwardButton", "\u203a", &ReviewController::Next},
    {"EndButton", "\u00bb", &ReviewController::Last},
    {"CloseButton", "\u00d7", &ReviewController::Close},
};
// In portrait the verdict and why take three lines between the turn line and the board.
const Layout kVerdictPortrait{{0, 1}, {1, 1}, {0, -283}, {-20, 56}};

constexpr float kStepSpacing = 85, kLandscapeStepSpacing = 49;
constexpr Platform::Vector2 kStepSize{70, 50}, kLandscapeStepSize{45, 50};

Layout StepAt(int index, float spacing, Platform::Vector2 size) {
  return {{0.5f, 0.5f}, {0.5f, 0.5f}, {(static_cast<float>(index) - 2) * spacing, 0}, size};
}

void Place(Platform::SceneObject* object, const Layout& layout) {
  if (object == nullptr) return;
  auto& rect = object->Get<Platform::RectTransform>();
  rect.SetAnchors(layout.anchorMin, layout.anchorMax);
  rect.SetPivot(layout.pivot);
  rect.SetAnchoredPosition(layout.position);
  rect.SetSizeDelta(layout.size);
}

// The strip's place above a banner `banner` reference pixels high.
Layout Strip(float banner) {
  return {{0, 0}, {1, 0}, {0, banner + kStripMargin}, {0, kStripHeight}, {0.5f, 0}};
}

// The banner's height in reference pixels on the screen the scene is built for; the scene's
// layout places the strips again whenever the screen changes.
float BuildBanner(const SceneObject& canvas) {
  const int width = canvas.App().ScreenWidth(), height = canvas.App().ScreenHeight();
  if (width <= 0 || height <= 0) return 80;  // on the reference screen
  const float scale = canvas.Get<Platform::Canvas>().ScaleFactor(width, height);
  return scale > 0 ? Platform::SmartBannerHeight(height) / scale : 80;
}

}  // namespace

void BuildCoachControls(SceneObject& canvas, const Platform::Ref<BoardSceneController>& controller,
                        BoardSceneReferences& refs) {
  const float banner = BuildBanner(canvas);
  SceneObject& coach = Element(canvas, "Coach", Strip(banner));
  // Narrow, so that the end of the game's show-result button fits between them.
  refs.coachBar = &coach;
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
  refs.undoButton = &coach.Get("UndoButton");
  refs.undoButtonText = &coach.Get("UndoButton").Get("Text").Get<Platform::InterfaceText>();
  refs.hintButton = &coach.Get("HintButton");
  refs.hintButtonText = &coach.Get("HintButton").Get("Text").Get<Platform::InterfaceText>();
  // While the engine seeks the hint: a turning ring at the button's left, in the caption's grey.
  SceneObject& thinking =
      Element(coach.Get("HintButton"), "Thinking", {{0, 0.5f}, {0, 0.5f}, {14, 0}, {20, 20}});
  auto& ring = thinking.Add<Platform::Image>();
  // In the caption's grey on a button that cannot be pressed (the hint button while it thinks).
  ring.SetColor(Looks::SwatchOf(Looks::Role::Thinking));
  ring.SetPicture(canvas.App().Resources().LoadPicture(PicturePaths::LoadingCircle));
  thinking.Add<LoadingCircleBehaviour>();
  thinking.SetActive(false);
  refs.hintThinking = &thinking;
  SceneObject& notice = Element(coach, "NoticeText", {{0, 0}, {1, 1}, {}, {-20, 0}});
  auto& card = notice.Add<Platform::Image>();
  card.SetColor(Looks::SwatchOf(Looks::Role::Notice));
  card.SetCornerRadius(12);
  refs.coachNoticeText = &TextElement(notice, "Text", kFill, "", 18, Palette::kInk);
  notice.SetActive(false);
  refs.coachNotice = &notice;

  SceneObject& bar = Element(canvas, "ReviewBar", kFill);
  auto& review = bar.Add<ReviewController>();
  const Platform::Ref<ReviewController> ref(&review);
  refs.review = ref;
  auto& turnText =
      TextElement(bar, "TurnText", {{0, 1}, {1, 1}, {0, -235}, {-20, 36}}, "", 26, Palette::kInk);
  // Up to three lines: the verdict, then why.
  auto& verdictText = TextElement(bar, "VerdictText", kVerdictPortrait, "", 18, Palette::kMutedInk);
  review.BindTexts(&turnText, &verdictText);
  SceneObject& steps = Element(bar, "Buttons", Strip(banner));
  for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i) {
    const Step& step = kSteps[i];
    ButtonElement(steps, step.name, StepAt(i, kStepSpacing, kStepSize), step.caption,
                  step.action == &ReviewController::Close ? Palette::kHeader : Palette::kButton,
                  [ref, action = step.action] {
                    if (ref) (ref.Get()->*action)();
                  });
  }
}

void LayOutCoachControls(Platform::Scene& scene, const CoachFrame& frame) {
  auto find = [&scene](const std::string& path) { return scene.Find("/CanvasFront/" + path); };
  // The undo and hint buttons stay in the strip's corners: in landscape these lie in the
  // columns beside the board, which keep at least their width free of it.
  Place(find("Coach"), Strip(frame.banner));
  if (!frame.landscape) {
    Place(find("ReviewBar/Buttons"), Strip(frame.banner));
    Place(find("Coach/NoticeText"), {{0, 0}, {1, 1}, {}, {-20, 0}});
    Place(find("ReviewBar/TurnText"), {{0, 1}, {1, 1}, {0, -235}, {-20, 36}});
    Place(find("ReviewBar/VerdictText"), kVerdictPortrait);
    for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i)
      Place(find(std::string("ReviewBar/Buttons/") + kSteps[i].name),
            StepAt(i, kStepSpacing, kStepSize));
    return;
  }
  const float column = frame.columnWidth - 20;
  // The notice in the left column's corner, over the undo button.
  Place(find("Coach/NoticeText"), {{0, 1}, {0, 1}, {10, kStripMargin}, {column, 96}, {0, 0}});
  // The turn in the band of the turn line (hidden while the review is open), the verdict and
  // the steps in player 2's column, under its card.
  Place(find("ReviewBar/TurnText"),
        {{0, 1}, {1, 1}, {0, -frame.headerHeight - frame.turnBand / 2}, {-20, 36}});
  Place(find("ReviewBar/VerdictText"),
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {frame.side, frame.centreY - 52}, {column, 96}});
  Place(find("ReviewBar/Buttons"), {{0.5f, 0.5f},
                                    {0.5f, 0.5f},
                                    {frame.side, frame.centreY - 140},
                                    {column, kStripHeight},
                                    {0.5f, 0.5f}});
  for (int i = 0; i < static_cast<int>(std::size(kSteps)); ++i)
    Place(find(std::string("ReviewBar/Buttons/") + kSteps[i].name),
          StepAt(i, kLandscapeStepSpacing, kLandscapeStepSize));
}

void AddCoachToGameOverPanel(SceneObject& gameOverPanel, BoardSceneReferences& refs) {
  SceneObject& content = gameOverPanel.Get("Table/Content");
  // Under the winner line, above the rows of the result.
  auto& hints = TextElement(content, "CoachHintsText", {{0, 1}, {1, 1}, {0, -86}, {0, 28}}, "", 19,
                            Palette::kMutedInk);
  refs.hintsUsedObject = &hints.Object();
  refs.hintsUsedText = &hints;
  // Inside the panel's table, under the view-board button and over the footer's buttons.
  Platform::Button& button = ButtonElement(gameOverPanel, "ReviewButton", At({0, -80}, {280, 48}),
                                           "", Palette::kSecondButton, [review = refs.review] {
                                             if (review) review->Open();
                                           });
  refs.reviewButtonText = &button.Object().Get("Text").Get<Platform::InterfaceText>();
}

}  // namespace Corvanta::Tessellon::SceneData
