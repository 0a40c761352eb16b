#pragma once
// What one frame draws, in order: plain data in screen pixels (origin top-left, y down).
// The scene is turned into a draw list (scene_drawing.h), then painted (painter.h); keeping
// the two apart lets either be checked on its own, and lets a frame the same as the one on
// screen go unpainted.
#include <string>
#include <variant>
#include <vector>

#include "platform/picture.h"
#include "platform/sdl/geometry_batch.h"
#include "platform/sdl/text_cache.h"

namespace Platform::Sdl {

struct FillRect {
  RectF Rect;
  float Radius = 0;
  Rgba Color;
  float RotationDegrees = 0;  // clockwise on screen, about the rectangle's centre
  bool operator==(const FillRect&) const = default;
};

struct FillDisc {
  PointF Centre;
  float Radius = 0;
  Rgba Color;
  bool operator==(const FillDisc&) const = default;
};

struct StrokeLine {
  PointF A, B;
  float WidthA = 1, WidthB = 1;
  Rgba Color;
  bool operator==(const StrokeLine&) const = default;
};

struct StrokeArc {
  PointF Centre;
  float Radius = 0, Thickness = 1;
  float StartDegrees = 0, SweepDegrees = 360;
  Rgba Color;
  bool operator==(const StrokeArc&) const = default;
};

// A text set inside a box: aligned horizontally by its style, centred vertically. `Scale`
// enlarges the rendered text (tweens) without rendering it again at every size.
struct DrawText {
  std::string Text;
  TextStyle Style;
  RectF Box;
  Rgba Color;
  float Scale = 1;
  bool Caret = false;    // a text cursor just after the text (focused input fields)
  int MinPixelSize = 0;  // the text may shrink down to this size to fit its box; 0: it may not
  bool operator==(const DrawText&) const = default;
};

struct DrawPicture {
  PicturePtr Picture;
  RectF Rect;
  Rgba Tint{255, 255, 255, 255};
  float RotationDegrees = 0;  // clockwise on screen, about the rectangle's centre
  bool operator==(const DrawPicture&) const = default;
};

using DrawCommand = std::variant<FillRect, FillDisc, StrokeLine, StrokeArc, DrawText, DrawPicture>;

struct DrawList {
  Rgba Clear{243, 245, 250, 255};
  std::vector<DrawCommand> Commands;

  template <class T>
  void Add(T command) {
    Commands.emplace_back(std::move(command));
  }
  // The same frame: equal commands in the same order (pictures by identity: they never change).
  bool operator==(const DrawList&) const = default;
};

}  // namespace Platform::Sdl
