#pragma once
// Flat shapes as coloured triangles, drawn with one SDL_RenderGeometry call per batch.
// Every edge gets a thin feather (alpha fading to zero) so shapes look smooth on any
// renderer, the software one included, without multisampling.
#include <cstdint>
#include <span>
#include <vector>

struct SDL_Renderer;

namespace Platform::Sdl {

struct Rgba {
  uint8_t R = 0, G = 0, B = 0, A = 255;

  bool operator==(const Rgba&) const = default;
  Rgba WithAlpha(uint8_t a) const { return {R, G, B, a}; }
};

struct PointF {
  float X = 0, Y = 0;
  bool operator==(const PointF&) const = default;
};

struct RectF {
  float X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const RectF&) const = default;
};

class GeometryBatch {
 public:
  // Width of the soft edge in pixels.
  explicit GeometryBatch(float feather = 1.0f) : _feather(feather) {}

  // Any convex outline, in either winding.
  void ConvexPolygon(std::span<const PointF> outline, Rgba color);
  void Rect(RectF r, Rgba color);
  void RoundedRect(RectF r, float radius, Rgba color);
  void Disc(PointF centre, float radius, Rgba color);
  // What a large opaque rounded rectangle needs besides its body: the four corners and a soft
  // outline. The caller fills the body, the two bands crossing between the corner centres,
  // as plain rectangles, which the software renderer fills far faster than triangles.
  void RoundedRectCorners(RectF r, float radius, Rgba color);
  // A thick line with round caps whose width goes from widthA at a to widthB at b.
  void Line(PointF a, PointF b, float widthA, float widthB, Rgba color);
  // An arc of a circle, angles in degrees clockwise from +x (screen y points down),
  // with round ends; a full sweep gives a ring.
  void Arc(PointF centre, float radius, float thickness, float startDegrees, float sweepDegrees,
           Rgba color);

  bool Empty() const { return _indices.empty(); }
  size_t VertexCount() const { return _vertices.size(); }
  // Draws everything collected and empties the batch.
  void Flush(SDL_Renderer* renderer);
  void Clear();

 private:
  struct Vertex {
    PointF Position;
    Rgba Color;
  };
  int Add(PointF p, Rgba c);
  void Quad(int a, int b, int c, int d);

  float _feather;
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace Platform::Sdl
