#pragma once
// Every interface text of a scene read against the colour behind it: the images of the text's
// own object and of its ancestors, laid over each other from the camera's background up.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/contrast.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon::Testing {

// Reference font size from which a text counts as large (3:1 is then enough).
inline constexpr float kLargeTextSize = 32;

inline Platform::Color BehindText(const Platform::SceneObject& object, Platform::Color base) {
  std::vector<Platform::Color> layers;  // nearest first
  for (const Platform::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
    // A panel's backdrop lies over the scene only while the panel is open; what a text of the
    // panel is read on is the panel's own card.
    if (const auto* image = at->Find<Platform::Image>(); image != nullptr && !image->GetPicture()) {
      layers.push_back(image->GetColor());
      if (image->GetColor().a >= 0.999f) break;
    }
  }
  Platform::Color color = base;
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) color = Platform::Over(*it, color);
  return color;
}

// The texts of `scene` (active or not; empty ones skipped) whose contrast is too low, one line
// each: path, text, ratio.
inline std::vector<std::string> LowContrastTexts(const Platform::Scene& scene) {
  Platform::Color base{1, 1, 1, 1};
  for (const auto& root : scene.Roots())
    if (const auto* camera = root->Find<Platform::Camera>()) base = camera->BackgroundColor();
  std::vector<std::string> low;
  auto visit = [&](auto&& self, const Platform::SceneObject& object) -> void {
    if (const auto* text = object.Find<Platform::InterfaceText>();
        text != nullptr && !text->Text().empty()) {
      const Platform::Color behind = BehindText(object, base);
      Platform::Color ink = Platform::Over(text->GetColor(), behind);
      const float ratio = Platform::ContrastRatio(ink, behind);
      const float needed = text->FontSize() >= kLargeTextSize ? Platform::kLargeTextContrast
                                                              : Platform::kNormalTextContrast;
      if (ratio < needed) {
        std::ostringstream line;
        line << object.Path() << " \"" << text->Text() << "\" " << ratio << ":1";
        low.push_back(line.str());
      }
    }
    for (const auto& child : object.Children()) self(self, *child);
  };
  for (const auto& root : scene.Roots()) visit(visit, *root);
  return low;
}

}  // namespace Corvanta::Tessellon::Testing
