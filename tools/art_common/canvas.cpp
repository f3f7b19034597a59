/*
 * Draws anti-aliased 2D pictures in floating point, with shapes given as signed distance functions
 * (negative inside, positive outside, in pixels) and paints as functions of position. Filling
 * turns distance into coverage per pixel, asks the paint for a colour and blends it over the
 * buffer. The buffer holds colour premultiplied by alpha; single pixels are set and read as
 * straight colour, and the conversion happens at those points. Shape functions return closures
 * that wrap one another, so combining shapes costs nothing until a canvas samples the result.
 */
#include "art_common/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace art {

// Takes "#rrggbb" or "#rrggbbaa" in either letter case and throws std::invalid_argument for
// anything else. Without alpha digits the colour is opaque; "#ff800080" gives about (1, 0.502, 0,
// 0.502).
Rgba Rgba::Hex(std::string_view hex) {
  auto nibble = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("bad colour " + std::string(hex));
  };
  // The length is settled before any digit is read, so byte(7) can index up to hex[8] without
  // leaving the string.
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9))
    throw std::invalid_argument("bad colour " + std::string(hex));
  auto byte = [&](std::size_t i) { return (nibble(hex[i]) * 16 + nibble(hex[i + 1])) / 255.0f; };
  return {byte(1), byte(3), byte(5), hex.size() == 9 ? byte(7) : 1.0f};
}

// Positive amounts pull towards white and negative ones towards black. The target carries this
// colour's own alpha, so transparency is not pulled along.
Rgba Rgba::Lighter(float amount) const {
  const Rgba target = amount >= 0 ? Rgba{1, 1, 1, a} : Rgba{0, 0, 0, a};
  return Mix(*this, target, std::fabs(amount));
}

std::string Rgba::ToHex() const {
  // Exactly '#', six digits and the terminator. Alpha is dropped, so a translucent colour does not
  // survive a round trip through Hex.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ToByte(r), ToByte(g), ToByte(b));
  return buf;
}

// Hue is counted in turns and wraps, so 1.25 and -0.75 both mean 0.25. At full saturation and
// value that gives h = 1.5, sector 1, f = 0.5, and the colour (0.5, 1, 0).
Rgba Hsv(float hue, float saturation, float value, float alpha) {
  const float h = (hue - std::floor(hue)) * 6.0f;
  // A tiny negative hue can round up to a whole turn and make h exactly 6; the remainder sends it
  // back to sector 0.
  const int i = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = value * (1 - saturation), q = value * (1 - saturation * f),
              t = value * (1 - saturation * (1 - f));
  switch (i) {
    case 0:
      return {value, t, p, alpha};
    case 1:
      return {q, value, p, alpha};
    case 2:
      return {p, value, t, alpha};
    case 3:
      return {p, q, value, alpha};
    case 4:
      return {t, p, value, alpha};
    default:
      return {value, p, q, alpha};
  }
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height) {
  // Half-transparent red (1, 0, 0, 0.5) is stored as (0.5, 0, 0, 0.5); the other methods rely on
  // this form.
  const Px p{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
  std::fill(px_.begin(), px_.end(), p);
}

// Returns a half-open pixel range with one spare pixel on the far side. With x0 = -3.2 and x1 =
// 10.4 on a wide canvas it covers columns 0 to 11. A box wholly off the canvas gives a range the
// loops never enter.
Canvas::Span Canvas::Clip(const Box& bounds) const {
  return {std::max(0, static_cast<int>(std::floor(bounds.x0))),
          std::max(0, static_cast<int>(std::floor(bounds.y0))),
          std::min(width_, static_cast<int>(std::ceil(bounds.x1)) + 1),
          std::min(height_, static_cast<int>(std::ceil(bounds.y1)) + 1)};
}

// Shared blending loop of Fill and FillSoft. Coverage is asked first, and the paint only where
// something shows. Any part of a shape outside the bounds is not drawn.
template <class Coverage>
void Canvas::Composite(const Box& bounds, const Paint& paint, Coverage&& coverage) {
  const Span r = Clip(bounds);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const float c = coverage(x, y);
      if (c <= 0.0f) continue;
      const Rgba s = paint({x + 0.5f, y + 0.5f});
      const float a = s.a * c;
      Px& d = px_[static_cast<std::size_t>(y) * width_ + x];
      // The paint returns straight colour, so it is multiplied by a here. Opaque white at half
      // coverage over opaque black gives 0.5 in each colour channel and keeps alpha at 0.5 + 1 *
      // 0.5 = 1.
      d.r = s.r * a + d.r * (1 - a);
      d.g = s.g * a + d.g * (1 - a);
      d.b = s.b * a + d.b * (1 - a);
      d.a = a + d.a * (1 - a);
    }
  }
}

namespace {

// Coverage of pixel (x, y): the mean of n x n samples, each a one-sample-wide ramp.
float SampledCoverage(const Sdf& shape, int x, int y, int n) {
  // A quick reject at the pixel centre: the distance bounds how far the edge can be.
  const float centre = shape({x + 0.5f, y + 0.5f});
  // Samples lie at most about 0.71 from the centre, so beyond a distance of 1 they all agree. This
  // needs a shape whose value changes by no more than one per pixel moved; a steeper one would
  // lose edge pixels here.
  if (centre > 1.0f) return 0.0f;
  if (centre < -1.0f) return 1.0f;
  float sum = 0.0f;
  const float step = 1.0f / static_cast<float>(n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const float d = shape({x + (i + 0.5f) * step, y + (j + 0.5f) * step});
      // The ramp is one sample step wide and centred on the edge. With n = 4 a sample on the edge
      // counts 0.5, one 0.125 inside counts 1, and one 0.125 outside counts 0.
      sum += std::clamp(0.5f - d / step, 0.0f, 1.0f);
    }
  }
  return sum / static_cast<float>(n * n);
}

}  // namespace

void Canvas::Fill(const Sdf& shape, const Paint& paint, Box bounds, int samples) {
  Composite(bounds, paint, [&](int x, int y) { return SampledCoverage(shape, x, y, samples); });
}

// Coverage eases from full at softness inside the edge to none at softness outside, with half on
// the edge. For softness 4 and d = 2, t is 0.25 and coverage about 0.156. Softness must be above
// zero, and the bounds must reach that far past the shape or the fade is cut off.
void Canvas::FillSoft(const Sdf& shape, const Paint& paint, float softness, Box bounds) {
  Composite(bounds, paint, [&](int x, int y) {
    const float d = shape({x + 0.5f, y + 0.5f});
    const float t = std::clamp((softness - d) / (2 * softness), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  });
}

void Canvas::Erase(const Sdf& shape, Box bounds, int samples) {
  const Span r = Clip(bounds);
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x) {
      const float keep = 1.0f - SampledCoverage(shape, x, y, samples);
      Px& d = px_[static_cast<std::size_t>(y) * width_ + x];
      // Scaling all four premultiplied channels together lowers the alpha and leaves the straight
      // colour as it was.
      d.r *= keep, d.g *= keep, d.b *= keep, d.a *= keep;
    }
  }
}

// Places the source's top-left corner at `at`, in this canvas's pixels, with a scale above zero.
// The source is read while this canvas is written, so it should be a different canvas.
void Canvas::Draw(const Canvas& source, Vec2 at, float scale, float opacity) {
  const float w = source.width_ * scale, h = source.height_ * scale;
  const int x0 = std::max(0, static_cast<int>(std::floor(at.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(at.y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(at.x + w)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(at.y + h)));
  const float inv = 1.0f / scale;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The destination pixel's footprint in source pixels, averaged with area weights.
      const float sx0 = (x - at.x) * inv, sx1 = (x + 1 - at.x) * inv;
      const float sy0 = (y - at.y) * inv, sy1 = (y + 1 - at.y) * inv;
      Px sum;
      float area = 0.0f;
      for (int sy = std::max(0, static_cast<int>(std::floor(sy0)));
           sy < std::min(source.height_, static_cast<int>(std::ceil(sy1))); ++sy) {
        // The weight is the length of the row that falls inside the footprint. At scale 0.4 and
        // offset 0, destination row 1 spans source rows 2.5 to 5, so rows 2, 3 and 4 weigh 0.5, 1
        // and 1.
        const float wy = std::min<float>(sy + 1, sy1) - std::max<float>(sy, sy0);
        for (int sx = std::max(0, static_cast<int>(std::floor(sx0)));
             sx < std::min(source.width_, static_cast<int>(std::ceil(sx1))); ++sx) {
          const float wx = std::min<float>(sx + 1, sx1) - std::max<float>(sx, sx0);
          const Px& s = source.px_[static_cast<std::size_t>(sy) * source.width_ + sx];
          const float k = wx * wy;
          sum.r += s.r * k, sum.g += s.g * k, sum.b += s.b * k, sum.a += s.a * k;
        }
      }
      // Edge pixels only partly covered by the source keep the uncovered part transparent.
      area = (sx1 - sx0) * (sy1 - sy0);
      if (area <= 0.0f) continue;
      const float k = opacity / area;
      const Px s{sum.r * k, sum.g * k, sum.b * k, sum.a * k};
      Px& d = px_[static_cast<std::size_t>(y) * width_ + x];
      // The averaged source is already premultiplied, so it is added as it is, unlike the straight
      // paint colour in Composite.
      d.r = s.r + d.r * (1 - s.a);
      d.g = s.g + d.g * (1 - s.a);
      d.b = s.b + d.b * (1 - s.a);
      d.a = s.a + d.a * (1 - s.a);
    }
  }
}

// Multiplies colour only and ignores the tint's alpha. Premultiplied values need no conversion,
// since the order of the two multiplications does not matter.
void Canvas::Tint(Rgba tint) {
  for (Px& p : px_) p.r *= tint.r, p.g *= tint.g, p.b *= tint.b;
}

// Replaces the pixel without blending. Coordinates are not checked, here or in At, so callers must
// stay inside the canvas.
void Canvas::Set(int x, int y, Rgba c) {
  px_[static_cast<std::size_t>(y) * width_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Rgba Canvas::At(int x, int y) const {
  const Px& p = px_[static_cast<std::size_t>(y) * width_ + x];
  // A pixel with no alpha has no colour to recover, and dividing by it would give NaN.
  if (p.a <= 0.0f) return {0, 0, 0, 0};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
  std::vector<std::uint8_t> out;
  out.reserve(px_.size() * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Rgba c = At(x, y);
      const std::uint8_t a = ToByte(c.a);
      // Fully transparent pixels get one colour, so they compress and never differ by noise.
      if (a == 0) {
        out.insert(out.end(), {0, 0, 0, 0});
        continue;
      }
      out.insert(out.end(), {ToByte(c.r), ToByte(c.g), ToByte(c.b), a});
    }
  }
  return out;
}

// Writes the premultiplied colour, which equals the picture laid over black: half-transparent
// white comes out mid grey. Opaque pixels are unaffected.
std::vector<std::uint8_t> Canvas::Rgb8() const {
  std::vector<std::uint8_t> out;
  out.reserve(px_.size() * 3);
  for (const Px& p : px_) out.insert(out.end(), {ToByte(p.r), ToByte(p.g), ToByte(p.b)});
  return out;
}

// ---- paints

Paint Solid(Rgba colour) {
  return [colour](Vec2) { return colour; };
}

// Projects the point onto the line from p0 to p1 and clamps beyond the ends. From (0, 0) to (10,
// 0), the point (2.5, 7) gets 25 / 100 = 0.25 of the way. If both points coincide, the result is
// c0 everywhere.
Paint Linear(Vec2 p0, Rgba c0, Vec2 p1, Rgba c1) {
  const Vec2 d = p1 - p0;
  const float inv = 1.0f / std::max(1e-6f, Dot(d, d));
  return [=](Vec2 p) { return Mix(c0, c1, std::clamp(Dot(p - p0, d) * inv, 0.0f, 1.0f)); };
}

// Needs at least one stop, in order of rising y. Above the first and below the last the end
// colours continue.
Paint VerticalStops(std::vector<std::pair<float, Rgba>> stops) {
  return [stops = std::move(stops)](Vec2 p) {
    if (p.y <= stops.front().first) return stops.front().second;
    for (std::size_t i = 1; i < stops.size(); ++i) {
      if (p.y <= stops[i].first) {
        // The point is past stop i - 1 and not past stop i, so the divisor is above zero. Two
        // stops at the same y therefore make a hard edge.
        const float t = (p.y - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
        const float s = t * t * (3 - 2 * t);  // eased, so bands do not show their joins
        return Mix(stops[i - 1].second, stops[i].second, s);
      }
    }
    return stops.back().second;
  };
}

Paint Radial(Vec2 centre, float radius, Rgba c0, Rgba c1) {
  return [=](Vec2 p) { return Mix(c0, c1, std::clamp(Length(p - centre) / radius, 0.0f, 1.0f)); };
}

// ---- shapes

namespace sdf {

Sdf Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vec2 centre, Vec2 radii) {
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    const float k0 = Length({q.x / radii.x, q.y / radii.y});
    const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the centre the formula would divide by zero; the nearest edge is the smaller radius away.
    if (k1 < 1e-9f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
  };
}

// Folds the point into one quadrant and measures to an inner box shrunk by the radius, so `half`
// includes the rounded corners. With half (10, 5) and radius 2, a point 12 to the right gives q =
// (4, -3) and a distance of 2.
Sdf RoundRect(Vec2 centre, Vec2 half, float radius) {
  return [=](Vec2 p) {
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius,
                 std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf Capsule(Vec2 a, Vec2 b, float radius) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    // Clamping to the segment rounds the ends. If a equals b, h is 0 and the shape is a circle.
    const float h = std::clamp(Dot(pa, ba) / std::max(1e-9f, Dot(ba, ba)), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
  };
}

// Keeps the smallest squared distance to an edge, the last vertex joining the first, and takes one
// root at the end. The sign starts outside and flips at each crossing, so winding direction does
// not matter and doubly enclosed areas count as outside.
Sdf Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const Vec2 e = v[j] - v[i], w = p - v[i];
      const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      // One end of the height range is inclusive and the other exclusive, so a ray through a
      // shared vertex is not counted twice.
      const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Star(Vec2 centre, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // Five points give ten vertices 36 degrees apart, alternating outer and inner. The quarter
    // turn back puts the first tip at the smallest y when rotation is 0.
    const float t = rotation + kPi * static_cast<float>(i) / static_cast<float>(points) - kPi / 2;
    v.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
  }
  return Polygon(std::move(v));
}

// The radius runs along the middle of the band: radius 10 and thickness 4 cover 8 to 12.
Sdf Ring(Vec2 centre, float radius, float thickness) {
  return [=](Vec2 p) { return std::fabs(Length(p - centre) - radius) - thickness * 0.5f; };
}

// Angles are in radians and `from` must not exceed `to`. Outside the sweep, the distance to the
// nearer end point gives round caps.
Sdf Arc(Vec2 centre, float radius, float thickness, float from, float to) {
  const Vec2 a = centre + Vec2{std::cos(from), std::sin(from)} * radius;
  const Vec2 b = centre + Vec2{std::cos(to), std::sin(to)} * radius;
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    // atan2 returns -pi to pi, so the offset from `from` has to be wrapped. For an arc from 3 to
    // 4, the direction 3.5 arrives as about -2.78, gives -5.78, and wraps to 0.5, inside the
    // sweep.
    float t = std::atan2(q.y, q.x);
    // Angles inside [from, to], taken the short way round from `from`.
    float rel = t - from;
    while (rel < 0) rel += 2 * kPi;
    while (rel >= 2 * kPi) rel -= 2 * kPi;
    if (rel <= to - from) return std::fabs(Length(q) - radius) - thickness * 0.5f;
    return std::min(Length(p - a), Length(p - b)) - thickness * 0.5f;
  };
}

// The radius is varied by sine waves around the centre. Each k must be a whole number for the
// outline to meet itself where the angle jumps from pi to -pi.
Sdf Blob(Vec2 centre, float radius, std::vector<Wave> waves) {
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    const float t = std::atan2(q.y, q.x);
    float r = 1.0f;
    for (const Wave& w : waves) r += w.amplitude * std::sin(static_cast<float>(w.k) * t + w.phase);
    // Scaled down where the outline wobbles fast, so the ramp stays about one sample wide.
    float slope = 0.0f;
    for (const Wave& w : waves) slope += std::fabs(w.amplitude * static_cast<float>(w.k));
    return (Length(q) - radius * r) / std::sqrt(1.0f + slope * slope * 0.25f);
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// An empty list gives a shape that is outside everywhere.
Sdf Union(std::vector<Sdf> shapes) {
  return [shapes = std::move(shapes)](Vec2 p) {
    float d = 1e9f;
    for (const auto& s : shapes) d = std::min(d, s(p));
    return d;
  };
}

// Where the distances differ by k or more this is the plain minimum. Closer together the surface
// swells: with both at 1 and k = 4, the result is 1 - 4 * 0.25 = 0, so the edge now passes there.
// k must be above zero.
Sdf SmoothUnion(Sdf a, Sdf b, float k) {
  return [a = std::move(a), b = std::move(b), k](Vec2 p) {
    const float da = a(p), db = b(p);
    const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
    return db + (da - db) * h - k * h * (1.0f - h);
  };
}

Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the result is inside only where a is inside and b
  // is not.
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Grow(Sdf a, float by) {
  return [a = std::move(a), by](Vec2 p) { return a(p) - by; };
}

Sdf Shift(Sdf a, Vec2 by) {
  // The sample point moves back, so the shape moves forward by `by`; RotateAround turns the point
  // by the negative angle for the same reason.
  return [a = std::move(a), by](Vec2 p) { return a(p - by); };
}

Sdf RotateAround(Sdf a, Vec2 pivot, float radians) {
  return
      [a = std::move(a), pivot, radians](Vec2 p) { return a(pivot + Rotate(p - pivot, -radians)); };
}

// Holds the mask by reference, so the canvas must outlive the shape and later changes to it show
// through.
Sdf FromAlpha(const Canvas& mask, Vec2 offset) {
  return [&mask, offset](Vec2 p) {
    const int x = static_cast<int>(std::floor(p.x - offset.x));
    const int y = static_cast<int>(std::floor(p.y - offset.y));
    if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height()) return 1.0f;
    // This is a threshold value from -0.5 to 0.5, not a real distance, so growing or softening by
    // several pixels will not follow the outline. Filled with one sample and no offset, it
    // reproduces the mask's alpha.
    return 0.5f - mask.At(x, y).a;
  };
}

}  // namespace sdf
}  // namespace art
