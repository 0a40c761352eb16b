#pragma once
// A picture described as flat shapes instead of pixels: made by code that knows nothing of the
// backend, turned into pixels by the backend that shows it (Resources::SetPictureDrawer).
// Coordinates are the picture's pixels from its top-left corner, y downwards.
//
//   Drawing flag;
//   flag.width = 120;
//   flag.height = 80;
//   flag.Rect({0, 0, 120, 80}, {255, 255, 255, 255});
//   flag.Disc({60, 40}, 20, {200, 16, 46, 255});
#include <cstdint>
#include <variant>
#include <vector>

namespace Platform {

struct DrawColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const DrawColor&) const = default;
};

struct DrawPoint {
  float x = 0, y = 0;
};

struct DrawRect {
  float x = 0, y = 0, w = 0, h = 0;
};

namespace Shapes {
struct Rect {
  DrawRect area;
  DrawColor color;
};
struct RoundedRect {
  DrawRect area;
  float radius = 0;
  DrawColor color;
};
struct Disc {
  DrawPoint centre;
  float radius = 0;
  DrawColor color;
};
// A thick line with round caps whose width goes from widthA at a to widthB at b.
struct Line {
  DrawPoint a, b;
  float widthA = 0, widthB = 0;
  DrawColor color;
};
// An arc of a circle, angles in degrees clockwise from +x, with round ends.
struct Arc {
  DrawPoint centre;
  float radius = 0, thickness = 0, startDegrees = 0, sweepDegrees = 0;
  DrawColor color;
};
}  // namespace Shapes

using Shape =
    std::variant<Shapes::Rect, Shapes::RoundedRect, Shapes::Disc, Shapes::Line, Shapes::Arc>;

struct Drawing {
  int width = 0;
  int height = 0;
  // The colour of the transparent background (its alpha is ignored), so that soft edges
  // blend into the shapes' colour instead of darkening.
  DrawColor clear{0, 0, 0, 0};
  // Rounds the picture's corners; 0 keeps them square.
  float cornerRadius = 0;
  // Painted in order, each over the ones before.
  std::vector<Shape> shapes;

  void Rect(DrawRect area, DrawColor color) { shapes.push_back(Shapes::Rect{area, color}); }
  void RoundedRect(DrawRect area, float radius, DrawColor color) {
    shapes.push_back(Shapes::RoundedRect{area, radius, color});
  }
  void Disc(DrawPoint centre, float radius, DrawColor color) {
    shapes.push_back(Shapes::Disc{centre, radius, color});
  }
  void Line(DrawPoint a, DrawPoint b, float widthA, float widthB, DrawColor color) {
    shapes.push_back(Shapes::Line{a, b, widthA, widthB, color});
  }
  void Arc(DrawPoint centre, float radius, float thickness, float startDegrees, float sweepDegrees,
           DrawColor color) {
    shapes.push_back(Shapes::Arc{centre, radius, thickness, startDegrees, sweepDegrees, color});
  }
};

}  // namespace Platform
