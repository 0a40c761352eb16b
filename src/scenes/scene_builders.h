#pragma once
// Small helpers for building scenes as code: interface elements with their layout, texts,
// buttons and the panels' show and hide tweens.
#include <functional>
#include <string>

#include "common/scenes.h"
#include "looks/looks.h"
#include "platform/button.h"
#include "platform/interface_text.h"
#include "platform/math_types.h"
#include "platform/scene_object.h"
#include "platform/swatch.h"

namespace Corvanta::Tessellon {
class PanelController;
class LoadingPanelController;
class ExitPanelController;
}  // namespace Corvanta::Tessellon

namespace Corvanta::Tessellon::SceneData {

// The colours every scene shares, so that the screens read as one game: the swatches of the
// look in force (looks/looks.h), which a new look recolours in place.
namespace Palette {
using Looks::Role;
inline const Platform::SwatchPtr& kBackground = Looks::SwatchOf(Role::Background);
inline const Platform::SwatchPtr& kCard = Looks::SwatchOf(Role::Card);
inline const Platform::SwatchPtr& kInk = Looks::SwatchOf(Role::Ink);
inline const Platform::SwatchPtr& kMutedInk = Looks::SwatchOf(Role::MutedInk);
inline const Platform::SwatchPtr& kHeader = Looks::SwatchOf(Role::Header);
inline const Platform::SwatchPtr& kButton = Looks::SwatchOf(Role::Button);
inline const Platform::SwatchPtr& kSecondButton = Looks::SwatchOf(Role::SecondButton);
// Secondary buttons (cancel, back, how to play): a pale blue face with dark blue ink, plainly
// a live control, and far from the flat grey of a disabled one.
inline const Platform::SwatchPtr& kSecondary = Looks::SwatchOf(Role::Secondary);
inline const Platform::SwatchPtr& kSecondaryInk = Looks::SwatchOf(Role::SecondaryInk);
inline const Platform::SwatchPtr& kCancel = kSecondary;
// A disabled button: a flat grey face with grey ink, no blue.
inline const Platform::SwatchPtr& kDisabled = Looks::SwatchOf(Role::Disabled);
inline const Platform::SwatchPtr& kDisabledInk = Looks::SwatchOf(Role::DisabledInk);
inline const Platform::SwatchPtr& kField = Looks::SwatchOf(Role::Field);
inline const Platform::SwatchPtr& kListBorder = Looks::SwatchOf(Role::ListBorder);
// Text and marks on the header, on buttons and on coloured strips.
inline const Platform::SwatchPtr& kWhite = Looks::SwatchOf(Role::OnColor);
inline const Platform::SwatchPtr& kWarning = Looks::SwatchOf(Role::Warning);
}  // namespace Palette

struct Layout {
  Platform::Vector2 anchorMin{0.5f, 0.5f};
  Platform::Vector2 anchorMax{0.5f, 0.5f};
  Platform::Vector2 position{};
  Platform::Vector2 size{100, 100};
  Platform::Vector2 pivot{0.5f, 0.5f};
};

// A child of `parent` with a RectTransform laid out as given.
Platform::SceneObject& Element(Platform::SceneObject& parent, std::string name,
                               const Layout& layout);
// An element with an interface text.
Platform::InterfaceText& TextElement(Platform::SceneObject& parent, std::string name,
                                     const Layout& layout, std::string text, float fontSize,
                                     Platform::Paint color);
// An element with a rounded image, a button and a child "Text" holding its caption, in white
// or in Palette::kSecondaryInk, whichever reads better on `background` in the original look
// (every look keeps those pairs readable).
Platform::Button& ButtonElement(Platform::SceneObject& parent, std::string name,
                                const Layout& layout, std::string caption,
                                Platform::Paint background, std::function<void()> onClick);
// A full-screen panel: a dimmed backdrop holding a centred "Table" of the given size with
// "Content" and, in the lowest `footerShare` of the table, "Footer" below it. While the panel is
// open its backdrop takes every press that no control of the panel takes, so nothing of the scene
// below it is pressed. Returns the panel object; its controller is added by the caller, then given
// its tweens with WirePanel.
Platform::SceneObject& PanelElement(Platform::SceneObject& canvas, std::string name,
                                    Platform::Vector2 tableSize, float footerShare = 0.3f);
// A centred layout of the given size, moved by `position` from its parent's centre.
inline Layout At(Platform::Vector2 position, Platform::Vector2 size) {
  return {.position = position, .size = size};
}
// A layout filling its parent.
inline constexpr Layout kFill{{0, 0}, {1, 1}, {}, {0, 0}};

// The show tween on "IsShown" true, and the hide tween on false that calls the panel's
// Disable when it ends.
void WirePanel(PanelController& panel);

// The panel "LoadingPanel" shown while a scene change runs: a small card with the turning
// loading ring, its controller and its tweens.
LoadingPanelController& BuildLoadingPanel(Platform::SceneObject& canvas);

// The panel "ExitPanel": its text, and "btn_yes" and "btn_no" in its footer. Yes opens
// `backScene`, or quits the application when that is Scenes::Unknown.
ExitPanelController& BuildExitPanel(Platform::SceneObject& canvas, Scenes backScene);
// A yes/no question panel named `name` with the exit panel's look and parts; `Panel` is
// ExitPanelController or RestartPanelController.
template <class Panel>
Panel& BuildQuestionPanel(Platform::SceneObject& canvas, std::string name, Scenes backScene);

}  // namespace Corvanta::Tessellon::SceneData
