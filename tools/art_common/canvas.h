// art_common/canvas.h: the 2D drawing surface of the sprite generators. Shapes are signed
// distance functions in pixels (negative inside, y down from the top-left corner); each pixel's
// coverage comes from a grid of samples, each smoothed over one sample spacing, so edges are
// anti-aliased however the shapes are combined. Pixels are kept premultiplied in floats and
// composited "over"; soft fills give shadows and glows.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "art_common/color.h"
#include "art_common/vec.h"

namespace art {

using Sdf = std::function<float(Vec2)>;
using Paint = std::function<Rgba(Vec2)>;

struct Box {
  float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  static Box Around(Vec2 centre, float radius) {
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  }
  static Box Of(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x, hi.y}; }
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints the inside of the shape; pixels outside `bounds` are left alone. samples x samples
  // per pixel.
  void Fill(const Sdf& shape, const Paint& paint, Box bounds = {}, int samples = 3);
  // Paints with a soft edge: full inside at distance -softness, nothing at +softness.
  void FillSoft(const Sdf& shape, const Paint& paint, float softness, Box bounds = {});
  // Removes what lies inside the shape (destination-out).
  void Erase(const Sdf& shape, Box bounds = {}, int samples = 3);
  // Draws another canvas scaled by `scale` with its top-left corner at `at`, averaging the
  // source pixels each destination pixel covers; opacity multiplies it.
  void Draw(const Canvas& source, Vec2 at, float scale, float opacity = 1.0f);
  // Multiplies every pixel's colour (not its alpha) by tint, e.g. to darken a copy.
  void Tint(Rgba tint);

  // Replaces one pixel (straight-alpha colour).
  void Set(int x, int y, Rgba c);
  // Straight-alpha colour of a pixel.
  Rgba At(int x, int y) const;
  // The pixels as 8-bit RGBA, top row first.
  std::vector<std::uint8_t> Rgba8() const;
  // The pixels composited over opaque black (for opaque pictures), 8-bit RGB, top row first.
  std::vector<std::uint8_t> Rgb8() const;

 private:
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  };
  struct Span {
    int x0, y0, x1, y1;  // half-open pixel range
  };
  // The pixels a box touches, clipped to the canvas.
  Span Clip(const Box& bounds) const;
  template <class Coverage>
  void Composite(const Box& bounds, const Paint& paint, Coverage&& coverage);

  int width_;
  int height_;
  std::vector<Px> px_;
};

// ---- paints
Paint Solid(Rgba colour);
// Linear gradient from c0 at p0 to c1 at p1, clamped beyond.
Paint Linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1);
// Vertical gradient through stops (y, colour), ys increasing.
Paint VerticalStops(std::vector<std::pair<float, Rgba>> stops);
// Radial gradient from c0 at the centre to c1 at radius.
Paint Radial(Vec2 centre, float radius, Rgba c0, Rgba c1);

// ---- shapes
namespace sdf {
Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, Vec2 radii);  // approximate distance, exact on the axes
Sdf RoundRect(Vec2 centre, Vec2 half_size, float radius);
Sdf Capsule(Vec2 a, Vec2 b, float radius);
Sdf Polygon(std::vector<Vec2> points);  // any simple polygon
Sdf Star(Vec2 centre, float outer, float inner, int points, float rotation);
Sdf Ring(Vec2 centre, float radius, float thickness);
// Part of a ring between two angles (radians, 0 = +x, growing clockwise on screen), with
// round ends.
Sdf Arc(Vec2 centre, float radius, float thickness, float from, float to);
// A blob whose radius wobbles: r(t) = radius * (1 + sum of amplitude * sin(k t + phase)).
struct Wave {
  int k;
  float amplitude;
  float phase;
};
Sdf Blob(Vec2 centre, float radius, std::vector<Wave> waves);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf SmoothUnion(Sdf a, Sdf b, float k);  // blends within k pixels, like poured paint
Sdf Subtract(Sdf a, Sdf b);              // a without b
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);  // negative shrinks
Sdf Shift(Sdf a, Vec2 by);
Sdf RotateAround(Sdf a, Vec2 pivot, float radians);
// A shape already drawn into a canvas, read back from its alpha (fill with one sample per
// pixel): a costly shape is drawn once and then filled, shadowed or tinted many times.
Sdf FromAlpha(const Canvas& mask, Vec2 offset = {});
}  // namespace sdf

}  // namespace art
