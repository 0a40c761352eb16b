#pragma once
// Small helpers for building scenes as code: interface elements with their layout, texts,
// buttons and the panels' show and hide tweens.
#include <functional>
#include <string>

#include "common/scenes.h"
#include "platform/button.h"
#include "platform/interface_text.h"
#include "platform/math_types.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
class PanelController;
class LoadingPanelController;
class ExitPanelController;
}  // namespace Corvanta::Tessellon

namespace Corvanta::Tessellon::SceneData {

// The colours every scene shares, so that the screens read as one game.
namespace Palette {
inline constexpr Platform::Color kBackground{0.93f, 0.94f, 0.96f, 1};
inline constexpr Platform::Color kCard{1, 1, 1, 1};
inline constexpr Platform::Color kInk{0.15f, 0.17f, 0.22f, 1};
inline constexpr Platform::Color kMutedInk{0.35f, 0.37f, 0.42f, 1};
inline constexpr Platform::Color kHeader{0.16f, 0.2f, 0.3f, 1};
inline constexpr Platform::Color kButton{0.22f, 0.45f, 0.85f, 1};
inline constexpr Platform::Color kSecondButton{0.1f, 0.45f, 0.32f, 1};
// Secondary buttons (cancel, back, how to play): a pale blue face with dark blue ink, plainly
// a live control, and far from the flat grey of a disabled one.
inline constexpr Platform::Color kSecondary{0.85f, 0.9f, 1, 1};
inline constexpr Platform::Color kSecondaryInk{0.1f, 0.28f, 0.62f, 1};
inline constexpr Platform::Color kCancel = kSecondary;
// A disabled button: a flat grey face with grey ink, no blue.
inline constexpr Platform::Color kDisabled{0.87f, 0.88f, 0.9f, 1};
inline constexpr Platform::Color kDisabledInk{0.36f, 0.38f, 0.42f, 1};
inline constexpr Platform::Color kField{0.9f, 0.91f, 0.94f, 1};
inline constexpr Platform::Color kListBorder{0.72f, 0.75f, 0.8f, 1};
inline constexpr Platform::Color kWhite{1, 1, 1, 1};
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
                                     Platform::Color color);
// An element with a rounded image, a button and a child "Text" holding its caption, in white
// or in Palette::kSecondaryInk, whichever reads better on `background`.
Platform::Button& ButtonElement(Platform::SceneObject& parent, std::string name,
                                const Layout& layout, std::string caption,
                                Platform::Color background, std::function<void()> onClick);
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
