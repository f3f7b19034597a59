// paint/texel_map.h: the baked map from a paint texture's texels to the surface of a mesh.
// Every texel that a triangle covers in UV space belongs to that triangle, and each triangle
// (or flat quad) keeps its texels as rows (spans) together with its surface as an affine
// function of texel coordinates, so a stamp finds the surface point of a texel with a multiply-add
// and the texels inside a decal row by row, without testing the others. Around each UV island a
// gutter of texels joins the triangle next to it and extends its surface, so that paint
// reaching an island's edge continues into the gutter and filtered sampling at the edge shows
// paint, not a seam; the surface mask leaves the gutter out of the counts.
// Owned by platform/paint; the paintable-mesh component bakes one from its mesh and the decal
// stamper walks it. A uniform grid over the triangles lets a stamp visit only those near it.
//
// Texel (x, y) covers UV [x / width, (x + 1) / width] x [y / height, (y + 1) / height]; row 0
// is at v = 0. Parts of triangles outside the unit UV square are not mapped; where UV islands
// overlap, the later triangle wins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "math/vector2.h"
#include "math/vector3.h"
#include "paint/mesh_data.h"

namespace paint {

struct MappedTexel {
  math::Vector3 point;   // local-space surface point at the texel centre
  math::Vector3 normal;  // local-space unit normal there
  std::uint16_t x = 0;   // column
  std::uint16_t y = 0;   // row
};

// Neighbouring texels of one row that belong to one triangle: columns [x0, x1) of row y.
struct TexelSpan {
  std::uint16_t y = 0;
  std::uint16_t x0 = 0;
  std::uint16_t x1 = 0;
};

// A triangle with texels, or neighbouring triangles that share one plane, one UV mapping and
// one normal field (the two halves of a flat quad): its surface and interpolated normal as
// affine functions of texel coordinates (x, y), where the centre of texel (i, j) is
// (i + 0.5, j + 0.5).
struct MappedTriangle {
  math::Vector2 anchor;    // texel coordinates of its first corner
  math::Vector3 point;     // local point at the anchor
  math::Vector3 point_dx;  // change of the point per texel along x
  math::Vector3 point_dy;  // ... and along y
  math::Vector3 normal;    // interpolated (not unit) normal at the anchor
  math::Vector3 normal_dx;
  math::Vector3 normal_dy;
  math::Vector2 corners[4];  // corners of the box around its texel centres, texel coordinates
  math::Vector3 lo;          // box around the points of its texels
  math::Vector3 hi;
  std::uint32_t first_span;  // its spans: [first_span, first_span + span_count)
  std::uint32_t span_count;

  math::Vector3 PointAt(float x, float y) const {
    return point + point_dx * (x - anchor.x) + point_dy * (y - anchor.y);
  }
  math::Vector3 NormalAt(float x, float y) const {
    return normal + normal_dx * (x - anchor.x) + normal_dy * (y - anchor.y);
  }
};

class TexelMap {
 public:
  static constexpr int kGutterTexels = 2;  // width of the gutter around each UV island

  // Bakes the map of a width x height texture. Throws std::invalid_argument for an invalid
  // mesh (see ValidateMesh) or a size outside 1..PaintTexture::kMaxSize.
  static TexelMap Bake(const MeshData& mesh, int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Texels inside the mesh's triangles: the surface that counters count.
  std::size_t SurfaceTexelCount() const { return surface_count_; }
  // Surface and gutter texels.
  std::size_t TexelCount() const { return texel_count_; }
  // One byte per texel, 1 for surface texels and 0 for gutter and unmapped ones; the paint
  // texture takes it as its surface mask.
  const std::shared_ptr<const std::vector<std::uint8_t>>& SurfaceMask() const { return mask_; }
  bool IsSurface(int x, int y) const {
    return (*mask_)[static_cast<std::size_t>(y) * width_ + x] != 0;
  }
  // Corners of the box around every mapped point (both zero for an empty map).
  math::Vector3 BoundsMin() const { return bounds_min_; }
  math::Vector3 BoundsMax() const { return bounds_max_; }
  // Mean distance between neighbouring surface texel centres on the surface, in local units
  // (0 for an empty map): how many texels a decal of a given size spans.
  float TexelSpacing() const { return texel_spacing_; }

  // The triangles that own texels, and their spans.
  const std::vector<MappedTriangle>& Triangles() const { return triangles_; }
  const std::vector<TexelSpan>& Spans() const { return spans_; }

  // Calls visit(const MappedTriangle&) once for every triangle whose box overlaps the
  // local-space box [lo, hi]; the caller tests its texels.
  template <class Visit>
  void ForEachTriangleInBox(math::Vector3 lo, math::Vector3 hi, Visit&& visit) const {
    ForEachTriangleIndexInBox(lo, hi, [&](std::uint32_t t) { visit(triangles_[t]); });
  }
  // Calls visit(const MappedTexel&) for every texel of the triangles whose boxes overlap the
  // local-space box [lo, hi]; the caller tests the exact shape.
  template <class Visit>
  void ForEachInBox(math::Vector3 lo, math::Vector3 hi, Visit&& visit) const {
    ForEachTriangleInBox(lo, hi, [&](const MappedTriangle& t) {
      for (std::uint32_t s = t.first_span; s < t.first_span + t.span_count; ++s)
        for (int x = spans_[s].x0; x < spans_[s].x1; ++x) visit(TexelOf(t, x, spans_[s].y));
    });
  }

  // Every surface and gutter texel as MappedTexel values, triangle by triangle.
  class Range;
  Range Texels() const;

 private:
  TexelMap() = default;
  static MappedTexel TexelOf(const MappedTriangle& t, int x, int y);
  template <class Visit>
  void ForEachTriangleIndexInBox(math::Vector3 lo, math::Vector3 hi, Visit&& visit) const;
  // The triangles listed in the grid cells that overlap [lo, hi], each once, in order.
  void ForEachTriangleIndexInCells(math::Vector3 lo, math::Vector3 hi,
                                   std::vector<std::uint32_t>& found) const;
  int CellOf(float v, float origin, int count) const {
    const float c = (v - origin) * inv_cell_;
    if (!(c >= 0.0f)) return 0;  // also catches NaN
    return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
  }

  int width_ = 0;
  int height_ = 0;
  std::size_t surface_count_ = 0;
  std::size_t texel_count_ = 0;
  std::vector<MappedTriangle> triangles_;
  std::vector<TexelSpan> spans_;
  std::shared_ptr<const std::vector<std::uint8_t>> mask_;
  math::Vector3 bounds_min_;
  math::Vector3 bounds_max_;
  float texel_spacing_ = 0.0f;
  float inv_cell_ = 1.0f;
  int cells_x_ = 1;
  int cells_y_ = 1;
  int cells_z_ = 1;
  std::vector<std::uint32_t> cell_starts_;     // triangles of cell c: [starts[c], starts[c + 1])
  std::vector<std::uint32_t> cell_triangles_;  // into triangles_
};

template <class Visit>
void TexelMap::ForEachTriangleIndexInBox(math::Vector3 lo, math::Vector3 hi, Visit&& visit) const {
  if (triangles_.empty() || hi.x < bounds_min_.x || hi.y < bounds_min_.y || hi.z < bounds_min_.z ||
      lo.x > bounds_max_.x || lo.y > bounds_max_.y || lo.z > bounds_max_.z)
    return;
  std::vector<std::uint32_t> found;
  ForEachTriangleIndexInCells(lo, hi, found);
  for (const std::uint32_t i : found) {
    const MappedTriangle& t = triangles_[i];
    if (t.hi.x < lo.x || t.hi.y < lo.y || t.hi.z < lo.z || t.lo.x > hi.x || t.lo.y > hi.y ||
        t.lo.z > hi.z)
      continue;
    visit(i);
  }
}

// Iterates a map's texels as MappedTexel values.
class TexelMap::Range {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = MappedTexel;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = MappedTexel;
    MappedTexel operator*() const {
      return TexelOf(map_->triangles_[triangle_], x_, map_->spans_[span_].y);
    }
    Iterator& operator++();
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const {
      return triangle_ == other.triangle_ && span_ == other.span_ && x_ == other.x_;
    }

   private:
    friend class Range;
    Iterator(const TexelMap* map, std::size_t triangle);
    const TexelMap* map_;
    std::size_t triangle_;
    std::size_t span_ = 0;
    int x_ = 0;
  };
  Iterator begin() const { return {map_, 0}; }
  Iterator end() const { return {map_, map_->triangles_.size()}; }
  std::size_t size() const { return map_->TexelCount(); }

 private:
  friend class TexelMap;
  explicit Range(const TexelMap* map) : map_(map) {}
  const TexelMap* map_;
};

inline TexelMap::Range TexelMap::Texels() const {
  return Range(this);
}

}  // namespace paint
