#pragma once
// Turns the scene's visual components into a draw list, from their data alone:
//   world (main camera): sprites, world texts and line strips, by sorting order, then
//   interface: canvases by sorting order, each element after its parent, in tree order:
//   images, texts (headings and scores, at kBoldLineHeight and above, in bold), toggles
//   (a switch), input fields (a field with caret); a pressed button
//   looks pressed, a disabled one faded; a panel's "IsShown" tween fades and scales it.
// Objects inactive in the hierarchy draw nothing.
#include "platform/backend.h"
#include "platform/scene.h"
#include "platform/sdl/draw_list.h"

namespace Platform::Sdl {

// `time` (seconds) only blinks the caret of a focused input field.
DrawList DrawScene(const Scene& scene, ScreenSize screen, double time);

// Screen pixels per point of font size: DejaVu Sans sets lines 1.17 times its size apart,
// and the platform gives text sizes as line heights.
inline constexpr float kLineHeightPerPixelSize = 1.17f;
// Interface texts this tall (reference pixels) or taller are set in bold.
inline constexpr float kBoldLineHeight = 30;

}  // namespace Platform::Sdl
