#pragma once
// Small helpers for building scenes as code: interface elements with their layout, texts,
// buttons and the panels' show and hide tweens.
#include <functional>
#include <string>

#include "platform/button.h"
#include "platform/interface_text.h"
#include "platform/math_types.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
class PanelController;
}

namespace Corvanta::Tessellon::SceneData {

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
// An element with a rounded image, a button and a child "Text" holding its caption.
Platform::Button& ButtonElement(Platform::SceneObject& parent, std::string name,
                                const Layout& layout, std::string caption,
                                Platform::Color background, std::function<void()> onClick);
// A full-screen panel: a dimmed backdrop holding a centred "Table" of the given size with
// "Content" and "Footer" below it. Returns the panel object; its controller is added by the
// caller, then given its tweens with WirePanel.
Platform::SceneObject& PanelElement(Platform::SceneObject& canvas, std::string name,
                                    Platform::Vector2 tableSize);
// The show tween on "IsShown" true, and the hide tween on false that calls the panel's
// Disable when it ends.
void WirePanel(PanelController& panel);

}  // namespace Corvanta::Tessellon::SceneData
