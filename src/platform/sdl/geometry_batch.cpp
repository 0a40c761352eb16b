/*
 * Builds coloured triangles for flat shapes in one shared pair of vertex and index arrays, which
 * Flush hands to SDL in a single call and then empties. Rect, RoundedRect, Disc and Line work out
 * a convex outline and leave triangles and soft edge to ConvexPolygon, while Arc and
 * RoundedRectCorners lay out their own vertices. Those layouts are addressed by index arithmetic,
 * so the order of the Add calls is part of each method's logic. Shapes are painted in the order
 * they were added, so code that draws by other means has to flush first.
 */
#include "platform/sdl/geometry_batch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Sdl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Enough segments for a smooth curve of this radius at any size: each chord stays within a
// few hundredths of a pixel of the true curve, so no facet shows even on large screens.
int ArcSegments(float radius, float sweepRadians) {
  constexpr float kTolerance = 0.03f;  // pixels
  // Keeps the division below defined for a radius of 0, which Line passes for an end that tapers
  // to a point.
  const float r = std::max(radius, kTolerance * 2);
  // A chord spanning twice this angle strays from the circle by r * (1 - cos(step)), solved here
  // for the tolerance. With radius 100 the step is about 0.0245, so a full circle takes 129
  // segments and a quarter turn 33.
  const float step = std::acos(std::clamp(1 - kTolerance / r, -1.0f, 1.0f));  // half a chord
  const int full = std::clamp(int(std::ceil(kPi / std::max(step, 1e-4f))), 24, 512);
  // Callers divide by the result, so it must not reach 0.
  return std::max(2, int(std::ceil(full * std::fabs(sweepRadians) / (2 * kPi))));
}

// A vector of almost no length gives exactly {0, 0} instead of a division by zero; Line relies on
// that to recognise coinciding end points.
PointF Normalised(PointF v) {
  const float length = std::hypot(v.X, v.Y);
  return length > 1e-6f ? PointF{v.X / length, v.Y / length} : PointF{0, 0};
}

}  // namespace

// Vertices are only appended, so the returned index stays valid until Clear.
int GeometryBatch::Add(PointF p, Rgba c) {
  _vertices.push_back({p, c});
  return int(_vertices.size()) - 1;
}

// The corners must follow one another round the quad, because the two triangles share the diagonal
// from a to c.
void GeometryBatch::Quad(int a, int b, int c, int d) {
  _indices.insert(_indices.end(), {a, b, c, a, c, d});
}

// Places a hub at the average of the corners and two vertices per corner: one half a feather
// inside in full colour, one half a feather outside and transparent. Triangles from the hub fill
// the body and quads between the two rings make the soft edge. A four-cornered outline gives 9
// vertices and 36 indices.
void GeometryBatch::ConvexPolygon(std::span<const PointF> outline, Rgba color) {
  const size_t n = outline.size();
  if (n < 3 || color.A == 0) return;
  PointF centre{0, 0};
  for (PointF p : outline) centre = {centre.X + p.X / n, centre.Y + p.Y / n};
  const float half = _feather / 2;
  // Keeping the colour and dropping only the alpha makes the edge fade out without shifting
  // towards black.
  const Rgba clear = color.WithAlpha(0);
  const int hub = Add(centre, color);
  const int first = int(_vertices.size());
  for (size_t i = 0; i < n; ++i) {
    // Outward direction at the corner: away from the centre is right for convex shapes
    // and keeps thin slivers from inverting.
    const PointF p = outline[i];
    const PointF prev = outline[(i + n - 1) % n], next = outline[(i + 1) % n];
    PointF edgeIn = Normalised({p.X - prev.X, p.Y - prev.Y});
    PointF edgeOut = Normalised({next.X - p.X, next.Y - p.Y});
    // Adds the normals of the two edges meeting here. For the top left corner (0, 0) of a
    // rectangle this gives (-0.71, -0.71), so a 1 pixel feather puts the inner vertex at (0.35,
    // 0.35) and the outer at (-0.35, -0.35). Where a point repeats its neighbour, that edge counts
    // as zero and the other alone sets the direction.
    PointF normal = Normalised({edgeIn.Y + edgeOut.Y, -(edgeIn.X + edgeOut.X)});
    const PointF outward{p.X - centre.X, p.Y - centre.Y};
    // The normals face inwards for one of the two windings; this turns them round.
    if (normal.X * outward.X + normal.Y * outward.Y < 0) normal = {-normal.X, -normal.Y};
    // Inner before outer: the loop below expects them at first + 2 * i and the index after it.
    Add({p.X - normal.X * half, p.Y - normal.Y * half}, color);
    Add({p.X + normal.X * half, p.Y + normal.Y * half}, clear);
  }
  for (size_t i = 0; i < n; ++i) {
    const int inner = first + int(2 * i), outer = inner + 1;
    const int nextInner = first + int(2 * ((i + 1) % n)), nextOuter = nextInner + 1;
    _indices.insert(_indices.end(), {hub, inner, nextInner});
    Quad(inner, outer, nextOuter, nextInner);
  }
}

void GeometryBatch::Rect(RectF r, Rgba color) {
  const PointF corners[4] = {
      {r.X, r.Y}, {r.X + r.W, r.Y}, {r.X + r.W, r.Y + r.H}, {r.X, r.Y + r.H}};
  ConvexPolygon(corners, color);
}

void GeometryBatch::RoundedRect(RectF r, float radius, Rgba color) {
  // At most half the shorter side, so that neighbouring corner arcs cannot overlap.
  radius = std::clamp(radius, 0.0f, std::min(r.W, r.H) / 2);
  if (radius < 0.5f) return Rect(r, color);
  const int steps = ArcSegments(radius, kPi / 2);
  const PointF centres[4] = {{r.X + r.W - radius, r.Y + radius},
                             {r.X + r.W - radius, r.Y + r.H - radius},
                             {r.X + radius, r.Y + r.H - radius},
                             {r.X + radius, r.Y + radius}};
  std::vector<PointF> outline;
  for (int corner = 0; corner < 4; ++corner) {
    // The corners run top right, bottom right, bottom left, top left. With y pointing down, -90
    // degrees is up, so the first arc goes from the top edge to the right edge, and the next
    // starts where it ended. The straight sides arise from joining one arc's last point to the
    // next one's first.
    const float start = -kPi / 2 + corner * kPi / 2;
    for (int i = 0; i <= steps; ++i) {
      const float a = start + (kPi / 2) * i / steps;
      outline.push_back(
          {centres[corner].X + radius * std::cos(a), centres[corner].Y + radius * std::sin(a)});
    }
  }
  ConvexPolygon(outline, color);
}

// Each corner adds a hub and then steps + 1 pairs of an edge vertex and a transparent one. Unlike
// in ConvexPolygon the feather lies wholly outside the shape, because the caller's bands reach the
// edge in full colour and the fade has to start there. The overlap with the bands stays invisible
// only for an opaque colour.
void GeometryBatch::RoundedRectCorners(RectF r, float radius, Rgba color) {
  radius = std::clamp(radius, 0.5f, std::min(r.W, r.H) / 2);
  const int steps = ArcSegments(radius, kPi / 2);
  const PointF centres[4] = {{r.X + r.W - radius, r.Y + radius},
                             {r.X + r.W - radius, r.Y + r.H - radius},
                             {r.X + radius, r.Y + r.H - radius},
                             {r.X + radius, r.Y + radius}};
  const Rgba clear = color.WithAlpha(0);
  const int ringStart = int(_vertices.size());
  int ringCount = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const PointF c = centres[corner];
    // The hub sits a pixel inside the bands, so the corner overlaps them: no gap can open.
    const PointF inward{c.X < r.X + r.W / 2 ? 1.0f : -1.0f, c.Y < r.Y + r.H / 2 ? 1.0f : -1.0f};
    const int hub = Add({c.X + inward.X, c.Y + inward.Y}, color);
    const float start = -kPi / 2 + corner * kPi / 2;
    for (int i = 0; i <= steps; ++i) {
      const float a = start + (kPi / 2) * i / steps, cs = std::cos(a), sn = std::sin(a);
      const int onEdge = Add({c.X + radius * cs, c.Y + radius * sn}, color);
      Add({c.X + (radius + _feather) * cs, c.Y + (radius + _feather) * sn}, clear);
      ++ringCount;
      // Each step adds two vertices, so onEdge - 2 is the previous point on the arc; the first
      // point has none.
      if (i > 0) _indices.insert(_indices.end(), {hub, onEdge - 2, onEdge});
    }
  }
  // One soft ring around the whole outline, straight edges included.
  for (int i = 0; i < ringCount; ++i) {
    // Finds the vertex of the k-th edge point, skipping the hubs. With steps = 8 a corner takes 19
    // vertices, so k = 10 is the second point of the second corner, at ringStart + 22.
    auto at = [&](int k) {
      const int corner = k / (steps + 1), within = k % (steps + 1);
      return ringStart + corner * (1 + 2 * (steps + 1)) + 1 + 2 * within;
    };
    // Where a and b belong to different corners, the quad runs along a straight side; the modulo
    // closes the ring.
    const int a = at(i), b = at((i + 1) % ringCount);
    Quad(a, a + 1, b + 1, b);
  }
}

void GeometryBatch::Disc(PointF centre, float radius, Rgba color) {
  if (radius <= 0) return;
  const int steps = ArcSegments(radius, 2 * kPi);
  // The first point is not repeated at the end, since ConvexPolygon joins the last one to it.
  std::vector<PointF> outline(steps);
  for (int i = 0; i < steps; ++i) {
    const float a = 2 * kPi * i / steps;
    outline[i] = {centre.X + radius * std::cos(a), centre.Y + radius * std::sin(a)};
  }
  ConvexPolygon(outline, color);
}

void GeometryBatch::Line(PointF a, PointF b, float widthA, float widthB, Rgba color) {
  const float ra = std::max(widthA, 0.0f) / 2, rb = std::max(widthB, 0.0f) / 2;
  const PointF d = Normalised({b.X - a.X, b.Y - a.Y});
  // Without a length there is no direction to build the caps on, so the wider end is drawn as a
  // dot.
  if (d.X == 0 && d.Y == 0) return Disc(a, std::max(ra, rb), color);
  const PointF n{-d.Y, d.X};
  std::vector<PointF> outline;
  // Adds a half circle in the line's own axes, where angle 0 points from a to b. The cap at b
  // sweeps -90 to 90 degrees, round the front, and the one at a 90 to 270, round the back; joining
  // their ends gives the two long sides.
  auto cap = [&](PointF c, float r, float from) {
    const int steps = ArcSegments(r, kPi);
    for (int i = 0; i <= steps; ++i) {
      const float t = from + kPi * i / steps;
      outline.push_back({c.X + r * (std::cos(t) * d.X + std::sin(t) * n.X),
                         c.Y + r * (std::cos(t) * d.Y + std::sin(t) * n.Y)});
    }
  };
  cap(b, rb, -kPi / 2);
  cap(a, ra, kPi / 2);
  ConvexPolygon(outline, color);
}

void GeometryBatch::Arc(PointF centre, float radius, float thickness, float startDegrees,
                        float sweepDegrees, Rgba color) {
  if (thickness <= 0 || radius <= 0 || sweepDegrees == 0 || color.A == 0) return;
  // More than a full turn would paint over itself and show darker where a translucent colour
  // overlaps.
  sweepDegrees = std::clamp(sweepDegrees, -360.0f, 360.0f);
  const float start = startDegrees * kPi / 180, sweep = sweepDegrees * kPi / 180;
  const int steps = ArcSegments(radius + thickness / 2, std::fabs(sweep));
  const float half = _feather / 2, r0 = radius - thickness / 2, r1 = radius + thickness / 2;
  // Transparent, solid, solid, transparent from the inside out. Radius 20, thickness 6 and feather
  // 1 give 16.5, 17.5, 22.5 and 23.5.
  const float radii[4] = {r0 - half, r0 + half, r1 - half, r1 + half};
  const Rgba clear = color.WithAlpha(0);
  const int first = int(_vertices.size());
  for (int i = 0; i <= steps; ++i) {
    const float t = start + sweep * i / steps, c = std::cos(t), s = std::sin(t);
    for (int ring = 0; ring < 4; ++ring) {
      // A stroke thicker than its diameter would get negative radii, which land on the opposite
      // side of the centre.
      const float r = std::max(radii[ring], 0.0f);
      Add({centre.X + r * c, centre.Y + r * s}, ring == 0 || ring == 3 ? clear : color);
    }
  }
  for (int i = 0; i < steps; ++i) {
    for (int ring = 0; ring < 3; ++ring) {
      const int a = first + 4 * i + ring;
      // Each step has four vertices, so a + 4 is the same ring one step further on.
      Quad(a, a + 1, a + 5, a + 4);
    }
  }
  // A full turn ends where it began and needs no round ends.
  if (std::fabs(sweepDegrees) < 360) {
    for (float t : {start, start + sweep})
      Disc({centre.X + radius * std::cos(t), centre.Y + radius * std::sin(t)}, thickness / 2,
           color);
  }
}

// SDL reads positions and colours straight out of the vertex array, with the size of Vertex as
// stride, so Rgba must keep the byte layout of SDL_Color. With a null renderer the collected
// shapes are dropped undrawn.
void GeometryBatch::Flush(SDL_Renderer* renderer) {
  if (!_indices.empty() && renderer != nullptr) {
    static_assert(sizeof(Rgba) == sizeof(SDL_Color));
    SDL_RenderGeometryRaw(renderer, nullptr, &_vertices[0].Position.X, sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(&_vertices[0].Color), sizeof(Vertex),
                          nullptr, 0, int(_vertices.size()), _indices.data(), int(_indices.size()),
                          sizeof(int));
  }
  Clear();
}

void GeometryBatch::Clear() {
  // Clearing a vector keeps its capacity, so later shapes reuse the memory.
  _vertices.clear();
  _indices.clear();
}

}  // namespace Platform::Sdl
