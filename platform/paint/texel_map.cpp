#include "paint/texel_map.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "math/vector2.h"
#include "paint/paint_texture.h"

namespace paint {

namespace {

constexpr float kEdgeTolerance = 1e-5f;     // texel centres this close outside an edge count
constexpr float kTexelsPerCellSide = 8.0f;  // grid cell size, in texel spacings on the surface
constexpr std::size_t kMaxCells = 1u << 20;

float Edge(math::Vector2 p, math::Vector2 q, math::Vector2 r) {
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// The first and last of `count` texels whose centres lie in [lo, hi] (texel units), clamped
// while still floats: converting a far-off bound to int first would overflow. False for none.
bool TexelSpan(float lo, float hi, int count, int& first, int& last) {
  const float f = std::ceil(lo - 0.5f), l = std::floor(hi - 0.5f);
  if (!(f <= l) || l < 0.0f || f > static_cast<float>(count - 1)) return false;
  first = static_cast<int>(std::max(f, 0.0f));
  last = static_cast<int>(std::min(l, static_cast<float>(count - 1)));
  return true;
}

}  // namespace

TexelMap TexelMap::Bake(const MeshData& mesh, int width, int height) {
  ValidateMesh(mesh);
  if (width < 1 || height < 1 || width > PaintTexture::kMaxSize || height > PaintTexture::kMaxSize)
    throw std::invalid_argument("texel map: size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is outside 1.." +
                                std::to_string(PaintTexture::kMaxSize));
  TexelMap map;
  map.width_ = width;
  map.height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<std::int32_t> slot(count, -1);  // texel -> index in texels, -1 when unmapped
  std::vector<MappedTexel> texels;
  texels.reserve(count);
  float surface_area = 0.0f;

  // Surface: rasterise each triangle in texel space and interpolate at the texel centres.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    const math::Vector3 pa = mesh.positions[ia], pb = mesh.positions[ib], pc = mesh.positions[ic];
    const math::Vector3 cross = math::Vector3::Cross(pb - pa, pc - pa);
    surface_area += 0.5f * cross.Magnitude();
    const math::Vector3 face_normal = cross.Normalized();
    const auto to_texels = [&](std::uint32_t i) {
      return math::Vector2{mesh.uvs[i].x * static_cast<float>(width),
                           mesh.uvs[i].y * static_cast<float>(height)};
    };
    const math::Vector2 a = to_texels(ia), b = to_texels(ib), c = to_texels(ic);
    const float area = Edge(a, b, c);
    if (std::fabs(area) < 1e-12f) continue;  // no extent in UV space
    const float inv_area = 1.0f / area;
    int x_lo, x_hi, y_lo, y_hi;
    if (!TexelSpan(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width, x_lo, x_hi) ||
        !TexelSpan(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height, y_lo, y_hi))
      continue;  // no texel centre of the texture inside
    for (int y = y_lo; y <= y_hi; ++y) {
      for (int x = x_lo; x <= x_hi; ++x) {
        const math::Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const float wa = Edge(b, c, p) * inv_area;
        const float wb = Edge(c, a, p) * inv_area;
        const float wc = Edge(a, b, p) * inv_area;
        if (wa < -kEdgeTolerance || wb < -kEdgeTolerance || wc < -kEdgeTolerance) continue;
        math::Vector3 normal = face_normal;
        if (!mesh.normals.empty()) {
          const math::Vector3 n =
              mesh.normals[ia] * wa + mesh.normals[ib] * wb + mesh.normals[ic] * wc;
          if (n.SqrMagnitude() > 1e-12f) normal = n.Normalized();
        }
        MappedTexel texel{pa * wa + pb * wb + pc * wc, normal, static_cast<std::uint16_t>(x),
                          static_cast<std::uint16_t>(y)};
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (slot[i] >= 0) {
          texels[static_cast<std::size_t>(slot[i])] = texel;
        } else {
          slot[i] = static_cast<std::int32_t>(texels.size());
          texels.push_back(texel);
        }
      }
    }
  }
  map.surface_count_ = texels.size();
  auto mask = std::make_shared<std::vector<std::uint8_t>>(count, 0);
  for (const MappedTexel& t : texels) (*mask)[static_cast<std::size_t>(t.y) * width + t.x] = 1;
  map.mask_ = std::move(mask);

  // Gutter: each pass grows the mapped area by one texel, copying a neighbour mapped before
  // the pass (sides before corners, so the copy comes from the nearest surface).
  static constexpr int kNeighbours[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                            {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int pass = 0; pass < kGutterTexels; ++pass) {
    const auto before = static_cast<std::int32_t>(texels.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (slot[i] >= 0) continue;
        for (const auto& d : kNeighbours) {
          const int nx = x + d[0], ny = y + d[1];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::int32_t s = slot[static_cast<std::size_t>(ny) * width + nx];
          if (s < 0 || s >= before) continue;
          MappedTexel texel = texels[static_cast<std::size_t>(s)];
          texel.x = static_cast<std::uint16_t>(x);
          texel.y = static_cast<std::uint16_t>(y);
          slot[i] = static_cast<std::int32_t>(texels.size());
          texels.push_back(texel);
          break;
        }
      }
    }
  }

  // Grid: cells about kTexelsPerCellSide texels wide on the surface, so a stamp visits few
  // texels beyond the ones it paints.
  if (!texels.empty()) {
    math::Vector3 lo = texels[0].point, hi = texels[0].point;
    for (const MappedTexel& t : texels) {
      lo = math::Vector3::Min(lo, t.point);
      hi = math::Vector3::Max(hi, t.point);
    }
    map.bounds_min_ = lo;
    map.bounds_max_ = hi;
    const math::Vector3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z});
    float cell = 0.0f;
    if (surface_area > 0.0f && map.surface_count_ > 0)
      cell = kTexelsPerCellSide * std::sqrt(surface_area / static_cast<float>(map.surface_count_));
    if (!(cell > 0.0f) || !std::isfinite(cell)) cell = largest > 0.0f ? largest : 1.0f;
    const std::size_t cell_limit = std::min(kMaxCells, std::max<std::size_t>(texels.size(), 1));
    const auto cells_along = [&](float e) {
      return std::max(1, static_cast<int>(std::ceil(e / cell)));
    };
    while (static_cast<std::size_t>(cells_along(extent.x)) * cells_along(extent.y) *
               cells_along(extent.z) >
           cell_limit)
      cell *= 1.25f;
    map.nx_ = cells_along(extent.x);
    map.ny_ = cells_along(extent.y);
    map.nz_ = cells_along(extent.z);
    map.inv_cell_ = 1.0f / cell;
  }
  const std::size_t cells = static_cast<std::size_t>(map.nx_) * map.ny_ * map.nz_;
  std::vector<std::uint32_t> cell_of(texels.size());
  map.cell_starts_.assign(cells + 1, 0);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const math::Vector3 p = texels[i].point;
    const std::size_t c =
        (static_cast<std::size_t>(map.CellOf(p.z, map.bounds_min_.z, map.nz_)) * map.ny_ +
         map.CellOf(p.y, map.bounds_min_.y, map.ny_)) *
            map.nx_ +
        map.CellOf(p.x, map.bounds_min_.x, map.nx_);
    cell_of[i] = static_cast<std::uint32_t>(c);
    ++map.cell_starts_[c + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) map.cell_starts_[c + 1] += map.cell_starts_[c];
  map.texels_.resize(texels.size());
  std::vector<std::uint32_t> next(map.cell_starts_.begin(), map.cell_starts_.end() - 1);
  for (std::size_t i = 0; i < texels.size(); ++i) map.texels_[next[cell_of[i]]++] = texels[i];
  return map;
}

}  // namespace paint
