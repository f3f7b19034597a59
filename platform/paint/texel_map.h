// paint/texel_map.h: the baked map from a paint texture's texels to the surface of a mesh:
// for every texel that a triangle covers in UV space, the local-space point and normal of the
// surface at the texel's centre, plus a gutter of texels around each UV island that repeat
// their neighbour's point so that filtered sampling at island edges shows paint, not seams.
// Owned by platform/paint; the paintable-mesh component bakes one from its mesh and the decal
// stamper walks it. A uniform grid over the points lets a stamp visit only the texels near it.
//
// Texel (x, y) covers UV [x / width, (x + 1) / width] x [y / height, (y + 1) / height]; row 0
// is at v = 0. Parts of triangles outside the unit UV square are not mapped; where UV islands
// overlap, the later triangle wins.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "math/vector3.h"
#include "paint/mesh_data.h"

namespace paint {

struct MappedTexel {
  math::Vector3 point;   // local-space surface point at the texel centre
  math::Vector3 normal;  // local-space unit normal there
  std::uint16_t x = 0;   // column
  std::uint16_t y = 0;   // row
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
  // Surface and gutter texels, grouped by grid cell.
  const std::vector<MappedTexel>& Texels() const { return texels_; }
  // One byte per texel, 1 for surface texels and 0 for gutter and unmapped ones; the paint
  // texture takes it as its surface mask.
  const std::shared_ptr<const std::vector<std::uint8_t>>& SurfaceMask() const { return mask_; }
  bool IsSurface(int x, int y) const {
    return (*mask_)[static_cast<std::size_t>(y) * width_ + x] != 0;
  }
  // Corners of the box around every mapped point (both zero for an empty map).
  math::Vector3 BoundsMin() const { return bounds_min_; }
  math::Vector3 BoundsMax() const { return bounds_max_; }

  // Calls visit(const MappedTexel&) for every mapped texel in the grid cells that overlap the
  // local-space box [lo, hi]; the caller tests the exact shape.
  template <class Visit>
  void ForEachInBox(math::Vector3 lo, math::Vector3 hi, Visit&& visit) const {
    if (texels_.empty() || hi.x < bounds_min_.x || hi.y < bounds_min_.y || hi.z < bounds_min_.z ||
        lo.x > bounds_max_.x || lo.y > bounds_max_.y || lo.z > bounds_max_.z)
      return;
    const int x0 = CellOf(lo.x, bounds_min_.x, nx_), x1 = CellOf(hi.x, bounds_min_.x, nx_);
    const int y0 = CellOf(lo.y, bounds_min_.y, ny_), y1 = CellOf(hi.y, bounds_min_.y, ny_);
    const int z0 = CellOf(lo.z, bounds_min_.z, nz_), z1 = CellOf(hi.z, bounds_min_.z, nz_);
    for (int z = z0; z <= z1; ++z) {
      for (int y = y0; y <= y1; ++y) {
        const std::size_t row = (static_cast<std::size_t>(z) * ny_ + y) * nx_;
        const std::uint32_t end = cell_starts_[row + x1 + 1];
        for (std::uint32_t i = cell_starts_[row + x0]; i < end; ++i) visit(texels_[i]);
      }
    }
  }

 private:
  TexelMap() = default;
  int CellOf(float v, float origin, int count) const {
    const float c = std::floor((v - origin) * inv_cell_);
    if (!(c >= 0.0f)) return 0;  // also catches NaN
    return c >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(c);
  }

  int width_ = 0;
  int height_ = 0;
  std::size_t surface_count_ = 0;
  std::vector<MappedTexel> texels_;
  std::shared_ptr<const std::vector<std::uint8_t>> mask_;
  math::Vector3 bounds_min_;
  math::Vector3 bounds_max_;
  float inv_cell_ = 1.0f;
  int nx_ = 1;
  int ny_ = 1;
  int nz_ = 1;
  std::vector<std::uint32_t> cell_starts_;  // texels of cell c: [starts[c], starts[c + 1])
};

}  // namespace paint
