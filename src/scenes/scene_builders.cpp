/*
 * Makes the building blocks of the scenes: plain elements, texts, buttons and whole panels. They
 * are all placed through Element, so one Layout gives position and size, and the order of the
 * calls decides what lies on top. PanelElement makes a panel's frame; a panel builder fills it,
 * adds its controller to it and then calls WirePanel, which ties the controller to the animator's
 * showing and hiding.
 */
#include "scenes/scene_builders.h"

#include "assets/asset_paths.h"
#include "platform/animator.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/contrast.h"
#include "platform/image.h"
#include "platform/rect_transform.h"
#include "platform/ref.h"
#include "presentation/loading_circle_behaviour.h"
#include "ui/exit_panel_controller.h"
#include "ui/loading_panel_controller.h"
#include "ui/panel_controller.h"
#include "ui/restart_panel_controller.h"

namespace Corvanta::Tessellon::SceneData {

namespace {

constexpr float kShowSeconds = 0.25f;
constexpr float kHideSeconds = 0.2f;
// How far a text may shrink below its size to fit its box.
constexpr float kMinFontShare = 0.75f;

// The colour of `paint` in the original look, by which the scenes were designed.
Platform::Color Designed(const Platform::Paint& paint) {
  // Role::Count means that the swatch belongs to no role. Such a paint has no colour in the
  // original look, so its present one is used.
  const Looks::Role role = Looks::RoleOf(paint.GetSwatch());
  return role == Looks::Role::Count ? paint.Now() : Looks::ColorOf(Looks::Look{}, role);
}

}  // namespace

// Adds a child and sets its rectangle. Where both anchors of an axis are equal, size is the
// element's size; where they differ, the element stretches with its parent and size is added to
// that span, so a negative one makes a margin: {-40, -30} over the full parent, with a centred
// pivot, leaves 20 left and right and 15 above and below.
Platform::SceneObject& Element(Platform::SceneObject& parent, std::string name,
                               const Layout& layout) {
  Platform::SceneObject& object = parent.CreateChild(std::move(name));
  auto& rect = object.Add<Platform::RectTransform>();
  rect.SetAnchors(layout.anchorMin, layout.anchorMax);
  rect.SetPivot(layout.pivot);
  rect.SetAnchoredPosition(layout.position);
  rect.SetSizeDelta(layout.size);
  return object;
}

// The smallest size is worked out from the given one, for example 26 * 0.75 = 19.5. A caller that
// sets another size later has to set the smallest as well to keep that share.
Platform::InterfaceText& TextElement(Platform::SceneObject& parent, std::string name,
                                     const Layout& layout, std::string text, float fontSize,
                                     Platform::Paint color) {
  auto& label = Element(parent, std::move(name), layout).Add<Platform::InterfaceText>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  // Texts differ in length between the languages: a long one shrinks a little to fit its box.
  label.SetMinFontSize(fontSize * kMinFontShare);
  label.SetPaint(std::move(color));
  return label;
}

Platform::Button& ButtonElement(Platform::SceneObject& parent, std::string name,
                                const Layout& layout, std::string caption,
                                Platform::Paint background, std::function<void()> onClick) {
  Platform::SceneObject& object = Element(parent, std::move(name), layout);
  auto& image = object.Add<Platform::Image>();
  image.SetPaint(background);
  image.SetCornerRadius(12);
  auto& button = object.Add<Platform::Button>();
  // An empty function is not added, so a button can be built without an action.
  if (onClick) button.AddClickListener(std::move(onClick));
  // The caption takes whichever of the two inks stands out more from the face: with ratios of 3
  // for white and 5 for kSecondaryInk the latter wins, and a tie goes to white. For a background
  // with a role the original look decides, so the choice does not depend on the look in force when
  // the button is built.
  const Platform::Color face = Designed(background);
  const Platform::SwatchPtr& ink =
      Platform::ContrastRatio(Designed(Palette::kWhite), face) >=
              Platform::ContrastRatio(Designed(Palette::kSecondaryInk), face)
          ? Palette::kWhite
          : Palette::kSecondaryInk;
  TextElement(object, "Text", {{0, 0}, {1, 1}, {}, {0, 0}}, std::move(caption), 26, ink);
  return button;
}

// The frame of a panel: a backdrop over the whole canvas with a table on it, split into content
// and footer. Builders find these parts by the paths "Table/Content" and "Table/Footer", so the
// names must stay.
Platform::SceneObject& PanelElement(Platform::SceneObject& canvas, std::string name,
                                    Platform::Vector2 tableSize, float footerShare) {
  Platform::SceneObject& panel = Element(canvas, std::move(name), {{0, 0}, {1, 1}, {}, {0, 0}});
  panel.Add<Platform::Image>().SetColor(Looks::SwatchOf(Looks::Role::Backdrop));
  // A plain button over the whole backdrop catches the presses; it is the panel's first
  // child, so the panel's own controls, later in the order, stay on top of it. It shows
  // nothing, so a press on it leaves the panel's look as it is.
  Element(panel, "PressCatcher", kFill).Add<Platform::Button>();
  Platform::SceneObject& table = Element(panel, "Table", {.size = tableSize});
  auto& body = table.Add<Platform::Image>();
  body.SetColor(Looks::SwatchOf(Looks::Role::PanelTable));
  body.SetCornerRadius(18);
  // The two parts meet at footerShare of the table's height. For a height of 760 and a share of
  // 0.14 the footer has 106.4 and the content 653.6, less margins of 20 and 30.
  Element(table, "Content", {{0, footerShare}, {1, 1}, {}, {-40, -30}});
  Element(table, "Footer", {{0, 0}, {1, footerShare}, {}, {-40, -20}});
  return panel;
}

void WirePanel(PanelController& panel) {
  // PanelElement adds no animator, so one has to be on the object by now; builders add their
  // controller before this call.
  auto& animator = panel.Object().Get<Platform::Animator>();
  animator.DefineBool(PanelController::kIsShown, false);
  animator.SetTween(PanelController::kIsShown, true, {kShowSeconds, {}});
  Platform::Ref<PanelController> ref(&panel);
  // The panel is disabled through the hiding tween, so that it can still be seen while it goes;
  // showing needs no such step. The reference is tested, as the panel may be gone by then.
  animator.SetTween(PanelController::kIsShown, false, {kHideSeconds, [ref] {
                                                         if (ref) ref->Disable();
                                                       }});
}

LoadingPanelController& BuildLoadingPanel(Platform::SceneObject& canvas) {
  Platform::SceneObject& object = PanelElement(canvas, "LoadingPanel", {220, 220});
  Platform::SceneObject& content = object.Get("Table/Content");
  // This panel has no buttons, so the content takes the footer's share too and the spinner sits in
  // the middle of the table.
  content.Get<Platform::RectTransform>().SetAnchors({0, 0}, {1, 1});
  Platform::SceneObject& spinner = Element(content, "Spinner", {.size = {64, 64}});
  auto& ring = spinner.Add<Platform::Image>();
  ring.SetColor(Palette::kButton);
  // Without the picture the tinted square turns, which still reads as "busy".
  ring.SetPicture(canvas.App().Resources().LoadPicture(PicturePaths::LoadingCircle));
  spinner.Add<LoadingCircleBehaviour>();
  auto& panel = object.Add<LoadingPanelController>();
  WirePanel(panel);
  return panel;
}

// A question with a yes and a no button, for a controller class that is a PanelController and has
// SetBackScene, AcceptExit and CancelButton. The question and both captions start empty.
template <class Panel>
Panel& BuildQuestionPanel(Platform::SceneObject& canvas, std::string name, Scenes backScene) {
  Platform::SceneObject& object = PanelElement(canvas, std::move(name), {460, 300});
  Platform::SceneObject& table = object.Get("Table");
  TextElement(table.Get("Content"), "Text", kFill, "", 30, Palette::kInk);
  auto& panel = object.Add<Panel>();
  panel.SetBackScene(backScene);
  Platform::Ref<Panel> ref(&panel);
  Platform::SceneObject& footer = table.Get("Footer");
  // The footer is 460 - 40 = 420 wide, so buttons of 170 centred at 27 and 73 percent of it stand
  // about 23 apart.
  ButtonElement(footer, "btn_yes", {{0.27f, 0.5f}, {0.27f, 0.5f}, {}, {170, 64}}, "",
                Palette::kButton, [ref] {
                  if (ref) ref->AcceptExit();
                });
  ButtonElement(footer, "btn_no", {{0.73f, 0.5f}, {0.73f, 0.5f}, {}, {170, 64}}, "",
                Palette::kCancel, [ref] {
                  if (ref) ref->CancelButton();
                });
  WirePanel(panel);
  return panel;
}

// The template's body is in this source file, so a class that other files use it with must be
// named here; without its line the program does not link.
template ExitPanelController& BuildQuestionPanel<ExitPanelController>(Platform::SceneObject&,
                                                                      std::string, Scenes);
template RestartPanelController& BuildQuestionPanel<RestartPanelController>(Platform::SceneObject&,
                                                                            std::string, Scenes);

// The caller gets the controller back to finish it: the main menu hands it the loading panel,
// which is built later.
ExitPanelController& BuildExitPanel(Platform::SceneObject& canvas, Scenes backScene) {
  return BuildQuestionPanel<ExitPanelController>(canvas, "ExitPanel", backScene);
}

}  // namespace Corvanta::Tessellon::SceneData
