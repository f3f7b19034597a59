#include "paint/decal_stamp.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "math/quaternion.h"

namespace paint {

namespace {

bool Finite(math::Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The decal's frame, unpacked so the inner loops do not call out.
struct StampFrame {
  float m[3][4];   // local point -> decal space, where the box is [-0.5, 0.5]^3
  float k[3];      // facing: Dot(local normal, k) is Dot(world normal, hit normal) up to scale
  float g[6];      // |world normal|^2 = m^T G m: G00, G11, G22, 2 G01, 2 G02, 2 G12
  float reach[3];  // half the box along each axis, across and up widened by the soft edge

  math::Vector3 Point(math::Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  math::Vector3 Vector(math::Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // The facing of a local normal, and whether it is within the limit; neither needs the normal
  // to be of unit length.
  float Facing(math::Vector3 n) const { return n.x * k[0] + n.y * k[1] + n.z * k[2]; }
  bool Faces(math::Vector3 n) const {
    constexpr float kMinFacingSquared = kMinDecalFacing * kMinDecalFacing;
    const float facing = Facing(n);
    const float length_sq = g[0] * n.x * n.x + g[1] * n.y * n.y + g[2] * n.z * n.z +
                            g[3] * n.x * n.y + g[4] * n.x * n.z + g[5] * n.y * n.z;
    return facing > 0.0f && facing * facing > kMinFacingSquared * length_sq;
  }
};

// The solid disc of a decal without a shape, its rim faded over about one texel.
struct DiscCoverage {
  float texels;        // texels across the disc
  float solid_radius;  // full coverage within, in decal units
  float outer_radius;  // none beyond

  // Coverage at (qx, qy) in decal space: the distance inside the rim, in texels.
  std::int32_t At(float qx, float qy) const {
    const float edge = (0.5f - std::sqrt(qx * qx + qy * qy)) * texels + 0.5f;
    return static_cast<std::int32_t>(std::clamp(edge, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  // Coverage along a row whose decal-space points are start + t * step.
  struct Row {
    const DiscCoverage& disc;
    math::Vector3 start, step;
    std::int32_t operator()(float t) const {
      return disc.At(start.x + t * step.x, start.y + t * step.y);
    }
  };
  Row AlongRow(math::Vector3 start, math::Vector3 step) const { return {*this, start, step}; }
};

// A shape level, sampled at (qx + 0.5, qy + 0.5).
struct ShapeCoverage {
  ShapeSampler sampler;
  float solid_radius;
  float outer_radius;

  std::int32_t At(float qx, float qy) const { return sampler.Sample(qx + 0.5f, qy + 0.5f); }
  // Coverage along a row, by its fixed-point position (see ShapeSampler), which is affine in
  // t. Texels of the row are inside the box, so within a pixel of the shape, and the sampler
  // takes that without clamping; they are weighed without looking up the cell's kind, as at
  // the rim most cells are edges and the branch would cost more than the weighing.
  struct Row {
    const ShapeSampler& sampler;
    float x, dx, y, dy;
    std::int32_t operator()(float t) const {
      return sampler.Weigh(static_cast<int>(x + t * dx), static_cast<int>(y + t * dy));
    }
    // The kind of the cell the texel reads (see ShapeSampler).
    std::uint8_t Kind(float t) const {
      return sampler
          .kinds[sampler.CellOf(static_cast<int>(x + t * dx), static_cast<int>(y + t * dy))];
    }
  };
  Row AlongRow(math::Vector3 start, math::Vector3 step) const {
    return {sampler, (start.x + 0.5f) * sampler.fixed_width + 128.0f, step.x * sampler.fixed_width,
            (start.y + 0.5f) * sampler.fixed_height + 128.0f, step.y * sampler.fixed_height};
  }
};

// Where a stamp's texels go: the solid middle of each row as a run, the rim texels one by one
// with their coverage (full ones included, so filing them needs no choice per texel).
class Filed {
 public:
  Filed(std::vector<TexelRun>& runs, std::vector<TexelCoverage>& partial)
      : runs_(runs), partial_(partial) {
    runs_.clear();
  }

  // Full texels [x, x + count) of row y; they join a run that ends at x.
  void Run(std::uint32_t x, std::uint32_t y, std::uint32_t count) {
    if (count == 0) return;
    if (!runs_.empty() && runs_.back().y == y && runs_.back().x + runs_.back().count == x)
      runs_.back().count += count;
    else
      runs_.push_back({x, y, count});
  }
  // Room for `count` more rim texels; Rim then adds without growth checks.
  void Reserve(std::size_t count) {
    if (partial_.size() < size_ + count)
      partial_.resize(std::max(size_ + count, 2 * partial_.size()));
    next_ = partial_.data() + size_;
  }
  // A rim texel; one without coverage is written over by the next.
  void Rim(std::uint32_t x, std::uint32_t y, std::int32_t coverage) {
    *next_ = {x, y, static_cast<std::uint32_t>(coverage)};
    next_ += coverage > 0;
  }
  // Ends a row of rim texels.
  void EndRim() { size_ = static_cast<std::size_t>(next_ - partial_.data()); }
  // The rim texels added.
  std::span<const TexelCoverage> Partial() const { return {partial_.data(), size_}; }

 private:
  std::vector<TexelRun>& runs_;
  std::vector<TexelCoverage>& partial_;
  std::size_t size_ = 0;
  TexelCoverage* next_ = nullptr;
};

// How a triangle's rows run through decal space: the step per texel along a row and what
// the row tests need of it, worked out once per triangle.
struct RowStep {
  math::Vector3 step;
  float inverse[3];         // 1 / step per axis; 0 where the row does not move along it
  float across_sq;          // step.x^2 + step.y^2: the row's squared speed across the decal
  float inverse_across_sq;  // its inverse, 0 when the row does not move across

  explicit RowStep(math::Vector3 s) : step(s) {
    const float d[3] = {s.x, s.y, s.z};
    for (int c = 0; c < 3; ++c) inverse[c] = std::fabs(d[c]) < 1e-20f ? 0.0f : 1.0f / d[c];
    across_sq = s.x * s.x + s.y * s.y;
    inverse_across_sq = across_sq < 1e-30f ? 0.0f : 1.0f / across_sq;
  }
};

// Whole numbers near x for x in [0, 2^24], by conversion: the baseline instruction set has no
// rounding instruction, and the library calls would cost more than the rest of a row.
float FloorOf(float x) {
  return static_cast<float>(static_cast<std::int32_t>(x));
}
float CeilOf(float x) {
  const float f = FloorOf(x);
  return f < x ? f + 1.0f : f;
}

// The texels of a row to file, as steps from its start: [begin, end) inside the box and the
// shape's outer radius, and the solid middle [solid_begin, solid_end) within it.
struct RowSplit {
  std::uint32_t begin, solid_begin, solid_end, end;
};

// Splits a row of `count` texels whose decal-space points are start + t * step; false when
// none of them is to be filed. Both radii are finite.
bool SplitRow(const StampFrame& frame, const RowStep& row, math::Vector3 start, std::uint32_t count,
              float solid_radius, float outer_radius, RowSplit& out) {
  float lo = 0.0f, hi = static_cast<float>(count - 1);
  const float s[3] = {start.x, start.y, start.z};
  for (int c = 0; c < 3; ++c) {
    if (row.inverse[c] == 0.0f) {
      if (std::fabs(s[c]) > frame.reach[c]) return false;
      continue;
    }
    const float a = (-frame.reach[c] - s[c]) * row.inverse[c];
    const float b = (frame.reach[c] - s[c]) * row.inverse[c];
    lo = std::max(lo, std::min(a, b));
    hi = std::min(hi, std::max(a, b));
  }
  // Where |(q.x, q.y)| <= r: a t^2 + 2 b t + c <= r^2, for the outer and the solid radius.
  const float b = start.x * row.step.x + start.y * row.step.y;
  const float c = start.x * start.x + start.y * start.y;
  float s_lo = 1.0f, s_hi = 0.0f;
  if (row.inverse_across_sq == 0.0f) {  // the row does not move across the decal
    if (c > outer_radius * outer_radius) return false;
    if (c <= solid_radius * solid_radius) {
      s_lo = lo;
      s_hi = hi;
    }
  } else {
    const float outer_disc = b * b - row.across_sq * (c - outer_radius * outer_radius);
    if (outer_disc < 0.0f) return false;
    const float outer_root = std::sqrt(outer_disc);
    lo = std::max(lo, (-b - outer_root) * row.inverse_across_sq);
    hi = std::min(hi, (-b + outer_root) * row.inverse_across_sq);
    const float solid_disc = b * b - row.across_sq * (c - solid_radius * solid_radius);
    if (solid_disc >= 0.0f) {
      const float solid_root = std::sqrt(solid_disc);
      s_lo = (-b - solid_root) * row.inverse_across_sq;
      s_hi = (-b + solid_root) * row.inverse_across_sq;
    }
  }
  // Whole steps, from values clamped to [0, count - 1] while still floats.
  if (!(lo <= hi)) return false;
  const float first = CeilOf(lo), final = FloorOf(hi);
  if (first > final) return false;
  out.begin = static_cast<std::uint32_t>(first);
  out.end = static_cast<std::uint32_t>(final) + 1;
  s_lo = std::max(s_lo, first);
  s_hi = std::min(s_hi, final);
  if (s_lo <= s_hi) {
    const float solid_first = CeilOf(s_lo), solid_final = FloorOf(s_hi);
    if (solid_first <= solid_final) {
      out.solid_begin = static_cast<std::uint32_t>(solid_first);
      out.solid_end = static_cast<std::uint32_t>(solid_final) + 1;
      return true;
    }
  }
  out.solid_begin = out.solid_end = out.end;
  return true;
}

// Files the texels of a split row of row y that starts at column `first`: its solid middle
// as one run without sampling, the rim texels one by one (those beyond the outer radius were
// left out).
template <class Coverage>
void FileSegment(const Coverage& coverage, math::Vector3 start, math::Vector3 step,
                 std::uint32_t first, std::uint32_t y, RowSplit split, Filed& out) {
  const auto row = coverage.AlongRow(start, step);
  if constexpr (std::is_same_v<Coverage, ShapeCoverage>) {
    // The radii are a circle around the shape: from the outer ends, texels in empty cells
    // need nothing, and from the solid middle, texels in full cells join it.
    const auto kind = [&](std::uint32_t t) { return row.Kind(static_cast<float>(t)); };
    while (split.begin < split.solid_begin && kind(split.begin) == 0) ++split.begin;
    while (split.solid_begin > split.begin && kind(split.solid_begin - 1) == 255)
      --split.solid_begin;
    while (split.end > split.solid_end && kind(split.end - 1) == 0) --split.end;
    while (split.solid_end < split.end && kind(split.solid_end) == 255) ++split.solid_end;
  }
  out.Reserve((split.solid_begin - split.begin) + (split.end - split.solid_end));
  const auto rim = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t t = from; t < to; ++t) out.Rim(first + t, y, row(static_cast<float>(t)));
  };
  rim(split.begin, split.solid_begin);
  out.Run(first + split.solid_begin, y, split.solid_end - split.solid_begin);
  rim(split.solid_end, split.end);
  out.EndRim();
}

// The same for a segment of a triangle that faces the hit only in part: each texel's
// interpolated normal (normal + t * normal_step) is tested too, and every texel is a rim one.
template <class Coverage>
void FileSegmentFacing(const Coverage& coverage, const StampFrame& frame, math::Vector3 start,
                       math::Vector3 step, math::Vector3 normal, math::Vector3 normal_step,
                       std::uint32_t first, std::uint32_t y, std::uint32_t count, Filed& out) {
  out.Reserve(count);
  for (std::uint32_t t = 0; t < count; ++t) {
    const float ft = static_cast<float>(t);
    out.Rim(first + t, y,
            frame.Faces(normal + normal_step * ft)
                ? coverage.At(start.x + ft * step.x, start.y + ft * step.y)
                : 0);
  }
  out.EndRim();
}

// Files the covered texels of one triangle.
template <class Coverage>
void FileTriangle(const TexelMap& map, const MappedTriangle& tri, const StampFrame& frame,
                  const math::Vector3 (&box_corners)[8], const Coverage& coverage, Filed& out) {
  // Facing: the interpolated normal's facing is linear over the triangle, and its test is
  // concave, so passing at the corners passes everywhere and facing away at all corners (no
  // facing above zero) fails everywhere.
  int passing = 0, away = 0;
  for (const math::Vector2 corner : tri.corners) {
    const math::Vector3 n = tri.NormalAt(corner.x, corner.y);
    passing += frame.Faces(n);
    away += frame.Facing(n) <= 0.0f;
  }
  if (away == 3) return;
  const bool test_each = passing < 3;

  // Rows the box can reach: its corners, taken to the triangle's plane in texel coordinates,
  // bound them (a degenerate triangle keeps every row).
  const std::vector<TexelSpan>& spans = map.Spans();
  const TexelSpan* first_span = spans.data() + tri.first_span;
  const TexelSpan* end_span = first_span + tri.span_count;
  const float aa = math::Vector3::Dot(tri.point_dx, tri.point_dx);
  const float ab = math::Vector3::Dot(tri.point_dx, tri.point_dy);
  const float bb = math::Vector3::Dot(tri.point_dy, tri.point_dy);
  const float det = aa * bb - ab * ab;
  if (det > 1e-12f * aa * bb) {
    float y_lo = std::numeric_limits<float>::max(), y_hi = -y_lo;
    for (const math::Vector3& corner : box_corners) {
      const math::Vector3 d = corner - tri.point;
      const float da = math::Vector3::Dot(d, tri.point_dx),
                  db = math::Vector3::Dot(d, tri.point_dy);
      const float y = tri.anchor.y + (aa * db - ab * da) / det;
      y_lo = std::min(y_lo, y);
      y_hi = std::max(y_hi, y);
    }
    // Spans are in row order; compare as floats, so no far-off bound is converted.
    first_span = std::lower_bound(first_span, end_span, y_lo - 1.0f,
                                  [](const TexelSpan& s, float y) { return s.y < y; });
    end_span = std::upper_bound(first_span, end_span, y_hi + 1.0f,
                                [](float y, const TexelSpan& s) { return y < s.y; });
  }

  const math::Vector3 origin = frame.Point(tri.point);
  const RowStep row(frame.Vector(tri.point_dx));
  const math::Vector3 rise = frame.Vector(tri.point_dy);
  for (const TexelSpan* it = first_span; it != end_span; ++it) {
    const TexelSpan span = *it;
    const float x = static_cast<float>(span.x0) + 0.5f - tri.anchor.x;
    const float y = static_cast<float>(span.y) + 0.5f - tri.anchor.y;
    const math::Vector3 start = origin + row.step * x + rise * y;
    RowSplit split;
    if (!SplitRow(frame, row, start, static_cast<std::uint32_t>(span.x1 - span.x0),
                  coverage.solid_radius, coverage.outer_radius, split))
      continue;
    if (test_each) {
      const math::Vector3 from = start + row.step * static_cast<float>(split.begin);
      const math::Vector3 normal = tri.NormalAt(static_cast<float>(span.x0 + split.begin) + 0.5f,
                                                static_cast<float>(span.y) + 0.5f);
      FileSegmentFacing(coverage, frame, from, row.step, normal, tri.normal_dx,
                        span.x0 + split.begin, span.y, split.end - split.begin, out);
    } else {
      FileSegment(coverage, start, row.step, span.x0, span.y, split, out);
    }
  }
}

}  // namespace

std::int64_t StampDecal(PaintTexture& texture, const TexelMap& map,
                        const math::Matrix4x4& local_to_world, const DecalStyle& style,
                        math::Vector3 world_point, math::Vector3 world_normal) {
  if (map.Width() != texture.Width() || map.Height() != texture.Height())
    throw std::invalid_argument("decal: texel map " + std::to_string(map.Width()) + "x" +
                                std::to_string(map.Height()) + " does not fit texture " +
                                std::to_string(texture.Width()) + "x" +
                                std::to_string(texture.Height()));
  const math::Vector3 n = world_normal.Normalized();
  const math::Vector3 size{std::fabs(style.scale.x), std::fabs(style.scale.y),
                           std::fabs(style.scale.z)};
  if (!Finite(world_point) || !Finite(n) || n == math::Vector3::kZero || !Finite(size) ||
      size.x == 0.0f || size.y == 0.0f || size.z == 0.0f)
    return 0;
  const float determinant = local_to_world.Determinant();
  if (determinant == 0.0f || !std::isfinite(determinant)) return 0;
  const math::Matrix4x4 world_to_local = local_to_world.Inverse();

  const math::Matrix4x4 decal_to_world = math::Matrix4x4::TRS(
      world_point, math::Quaternion::LookRotation(-n, math::Vector3::kUp), size);
  const math::Matrix4x4 local_to_decal = decal_to_world.Inverse() * local_to_world;
  StampFrame frame;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) frame.m[r][c] = local_to_decal(r, c);
  // Facing of a texel: the angle between its world normal N m (N the inverse transpose of
  // local_to_world) and n. Dot(N m, n) = Dot(m, k) with k = N^T n, and |N m|^2 = m^T G m with
  // G = N^T N, so the test needs neither the world normal nor a square root.
  const math::Vector3 k = world_to_local.MultiplyVector(n);
  frame.k[0] = k.x;
  frame.k[1] = k.y;
  frame.k[2] = k.z;
  const math::Matrix4x4 normal_matrix = world_to_local.Transpose();
  const auto gram = [&](int r, int c) {
    return normal_matrix(0, r) * normal_matrix(0, c) + normal_matrix(1, r) * normal_matrix(1, c) +
           normal_matrix(2, r) * normal_matrix(2, c);
  };
  frame.g[0] = gram(0, 0);
  frame.g[1] = gram(1, 1);
  frame.g[2] = gram(2, 2);
  frame.g[3] = 2.0f * gram(0, 1);
  frame.g[4] = 2.0f * gram(0, 2);
  frame.g[5] = 2.0f * gram(1, 2);

  // Texels across and up the decal: its size over the texel spacing in the world. The edge
  // fades over about one texel, so the box reaches half a texel further across and up; with a
  // shape, never more than 0.9 of the sampled level's pixel, as far as the sampler's border
  // goes (a stretched decal's pixels can be smaller than its texels along one axis).
  const float spacing = map.TexelSpacing() * std::cbrt(std::fabs(determinant));
  const float across = spacing > 0.0f ? std::clamp(size.x / spacing, 1.0f, 1e6f) : 1.0f;
  const float down = spacing > 0.0f ? std::clamp(size.y / spacing, 1.0f, 1e6f) : 1.0f;
  const ShapeLevel* level = style.shape ? &style.shape->LevelFor(across, down) : nullptr;
  frame.reach[0] =
      0.5f +
      (level ? std::min(0.5f / across, 0.9f / static_cast<float>(level->Width())) : 0.5f / across);
  frame.reach[1] = 0.5f + (level ? std::min(0.5f / down, 0.9f / static_cast<float>(level->Height()))
                                 : 0.5f / down);
  frame.reach[2] = 0.5f;

  math::Vector3 corners[8], lo, hi;
  for (int corner = 0; corner < 8; ++corner) {
    const math::Vector3 c{corner & 1 ? frame.reach[0] : -frame.reach[0],
                          corner & 2 ? frame.reach[1] : -frame.reach[1],
                          corner & 4 ? frame.reach[2] : -frame.reach[2]};
    const math::Vector3 p = world_to_local.MultiplyPoint3x4(decal_to_world.MultiplyPoint3x4(c));
    corners[corner] = p;
    lo = corner == 0 ? p : math::Vector3::Min(lo, p);
    hi = corner == 0 ? p : math::Vector3::Max(hi, p);
  }

  thread_local std::vector<TexelRun> runs;
  thread_local std::vector<TexelCoverage> partial;
  Filed filed(runs, partial);
  const auto stamp = [&](const auto& coverage) {
    map.ForEachTriangleInBox(lo, hi, [&](const MappedTriangle& tri) {
      FileTriangle(map, tri, frame, corners, coverage, filed);
    });
    return texture.BlendTexels(runs, filed.Partial(), math::Color32::FromColor(style.color));
  };
  if (level)
    return stamp(ShapeCoverage{level->Sampler(), level->SolidRadius(), level->OuterRadius()});
  // The rim fades over a texel; coverage is 255 within half a texel (rounded) of full.
  const float texels = std::sqrt(across * down);
  return stamp(DiscCoverage{texels, std::max(0.0f, 0.5f - 0.498f / texels), 0.5f + 0.5f / texels});
}

}  // namespace paint
