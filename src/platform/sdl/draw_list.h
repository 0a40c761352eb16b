#pragma once
// What one frame draws, in order: plain data in screen pixels (origin top-left, y down).
// The scene is turned into a draw list (scene_drawing.h), then painted (painter.h); keeping
// the two apart lets either be checked on its own.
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
};

struct FillDisc {
  PointF Centre;
  float Radius = 0;
  Rgba Color;
};

struct StrokeLine {
  PointF A, B;
  float WidthA = 1, WidthB = 1;
  Rgba Color;
};

struct StrokeArc {
  PointF Centre;
  float Radius = 0, Thickness = 1;
  float StartDegrees = 0, SweepDegrees = 360;
  Rgba Color;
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
};

struct DrawPicture {
  PicturePtr Picture;
  RectF Rect;
  Rgba Tint{255, 255, 255, 255};
  float RotationDegrees = 0;  // clockwise on screen, about the rectangle's centre
};

using DrawCommand = std::variant<FillRect, FillDisc, StrokeLine, StrokeArc, DrawText, DrawPicture>;

struct DrawList {
  Rgba Clear{243, 245, 250, 255};
  std::vector<DrawCommand> Commands;

  template <class T>
  void Add(T command) {
    Commands.emplace_back(std::move(command));
  }
};

}  // namespace Platform::Sdl
