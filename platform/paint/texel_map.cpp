#include "paint/texel_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "paint/paint_texture.h"

namespace paint {

namespace {

constexpr float kEdgeTolerance = 1e-5f;  // texel centres this close outside an edge count
constexpr std::size_t kMaxCells = 1u << 18;

float Edge(math::Vector2 p, math::Vector2 q, math::Vector2 r) {
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// The first and last of `count` texels whose centres lie in [lo, hi] (texel units), clamped
// while still floats: converting a far-off bound to int first would overflow. False for none.
bool CentreRange(float lo, float hi, int count, int& first, int& last) {
  const float f = std::ceil(lo - 0.5f), l = std::floor(hi - 0.5f);
  if (!(f <= l) || l < 0.0f || f > static_cast<float>(count - 1)) return false;
  first = static_cast<int>(std::max(f, 0.0f));
  last = static_cast<int>(std::min(l, static_cast<float>(count - 1)));
  return true;
}

bool Near(math::Vector3 a, math::Vector3 b, float tolerance) {
  return (a - b).SqrMagnitude() <= tolerance * tolerance;
}

// True when b continues a: the same plane, UV mapping and normal field, to float precision.
bool SameMapping(const MappedTriangle& a, const MappedTriangle& b) {
  const float scale = a.point_dx.Magnitude() + a.point_dy.Magnitude();
  const float normal_scale = a.normal.Magnitude() + a.normal_dx.Magnitude() * 1e3f;
  return Near(a.point_dx, b.point_dx, 1e-5f * scale) &&
         Near(a.point_dy, b.point_dy, 1e-5f * scale) &&
         Near(a.PointAt(b.anchor.x, b.anchor.y), b.point, 1e-3f * scale) &&
         Near(a.normal_dx, b.normal_dx, 1e-6f * normal_scale) &&
         Near(a.normal_dy, b.normal_dy, 1e-6f * normal_scale) &&
         Near(a.NormalAt(b.anchor.x, b.anchor.y), b.normal, 1e-5f * normal_scale);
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
  std::vector<std::int32_t> owner(count, -1);  // texel -> index in `triangles`, -1 when none
  std::vector<MappedTriangle> triangles;
  // Surface area and UV area (in texels) of the triangles with UV extent, for the spacing.
  double surface_area = 0.0, texel_area = 0.0;

  // Surface: rasterise each triangle in texel space; a texel belongs to the last triangle that
  // covers its centre.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
    const math::Vector3 pa = mesh.positions[ia], pb = mesh.positions[ib], pc = mesh.positions[ic];
    const math::Vector3 cross = math::Vector3::Cross(pb - pa, pc - pa);
    const auto to_texels = [&](std::uint32_t i) {
      return math::Vector2{mesh.uvs[i].x * static_cast<float>(width),
                           mesh.uvs[i].y * static_cast<float>(height)};
    };
    const math::Vector2 a = to_texels(ia), b = to_texels(ib), c = to_texels(ic);
    const float area = Edge(a, b, c);
    if (std::fabs(area) < 1e-12f) continue;  // no extent in UV space
    surface_area += 0.5 * cross.Magnitude();
    texel_area += 0.5 * std::fabs(area);
    int x_lo, x_hi, y_lo, y_hi;
    if (!CentreRange(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x}), width, x_lo, x_hi) ||
        !CentreRange(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}), height, y_lo, y_hi))
      continue;  // no texel centre of the texture inside

    // The surface over texel space: P(a + d) = pa + s (pb - pa) + t (pc - pa) with
    // d = s (b - a) + t (c - a), solved for s and t.
    const float inv_area = 1.0f / area;
    const auto along_x = [&](math::Vector3 va, math::Vector3 vb, math::Vector3 vc) {
      return ((vb - va) * (c.y - a.y) - (vc - va) * (b.y - a.y)) * inv_area;
    };
    const auto along_y = [&](math::Vector3 va, math::Vector3 vb, math::Vector3 vc) {
      return ((vc - va) * (b.x - a.x) - (vb - va) * (c.x - a.x)) * inv_area;
    };
    MappedTriangle mapped;
    mapped.anchor = a;
    mapped.point = pa;
    mapped.point_dx = along_x(pa, pb, pc);
    mapped.point_dy = along_y(pa, pb, pc);
    if (mesh.normals.empty()) {
      mapped.normal = cross.Normalized();
    } else {
      const math::Vector3 na = mesh.normals[ia], nb = mesh.normals[ib], nc = mesh.normals[ic];
      mapped.normal = na;
      mapped.normal_dx = along_x(na, nb, nc);
      mapped.normal_dy = along_y(na, nb, nc);
    }
    // A triangle on the plane and mapping of the one before joins it, so that a stamp walks
    // a flat quad's rows once.
    const bool joins = !triangles.empty() && SameMapping(triangles.back(), mapped);
    const auto index = static_cast<std::int32_t>(triangles.size()) - (joins ? 1 : 0);
    bool owns = false;
    for (int y = y_lo; y <= y_hi; ++y) {
      for (int x = x_lo; x <= x_hi; ++x) {
        const math::Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        const float wa = Edge(b, c, p) * inv_area;
        const float wb = Edge(c, a, p) * inv_area;
        const float wc = Edge(a, b, p) * inv_area;
        if (wa < -kEdgeTolerance || wb < -kEdgeTolerance || wc < -kEdgeTolerance) continue;
        owner[static_cast<std::size_t>(y) * width + x] = index;
        owns = true;
      }
    }
    if (owns && !joins) triangles.push_back(mapped);
  }

  auto mask = std::make_shared<std::vector<std::uint8_t>>(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    (*mask)[i] = owner[i] >= 0;
    map.surface_count_ += owner[i] >= 0;
  }
  map.mask_ = std::move(mask);

  // Gutter: each pass grows the mapped area by one texel; a new texel joins the triangle of a
  // neighbour mapped before the pass (sides before corners, so the nearest surface), and so
  // takes that triangle's surface extended past its edge.
  static constexpr int kNeighbours[8][2] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                            {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int pass = 0; pass < kGutterTexels; ++pass) {
    const std::vector<std::int32_t> before = owner;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (before[i] >= 0) continue;
        for (const auto& d : kNeighbours) {
          const int nx = x + d[0], ny = y + d[1];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::int32_t o = before[static_cast<std::size_t>(ny) * width + nx];
          if (o < 0) continue;
          owner[i] = o;
          break;
        }
      }
    }
  }

  // Spans: runs of one owner along each row, grouped by triangle.
  std::vector<std::uint32_t> span_counts(triangles.size(), 0);
  const auto for_each_run = [&](auto&& f) {
    for (int y = 0; y < height; ++y) {
      const std::int32_t* row = &owner[static_cast<std::size_t>(y) * width];
      for (int x = 0; x < width;) {
        if (row[x] < 0) {
          ++x;
          continue;
        }
        const int first = x;
        while (x < width && row[x] == row[first]) ++x;
        f(row[first], y, first, x);
      }
    }
  };
  for_each_run([&](std::int32_t t, int, int, int) { ++span_counts[static_cast<std::size_t>(t)]; });
  std::uint32_t next_span = 0;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    triangles[t].first_span = next_span;
    triangles[t].span_count = 0;
    triangles[t].lo = {kInf, kInf, kInf};
    triangles[t].hi = {-kInf, -kInf, -kInf};
    next_span += span_counts[t];
  }
  map.spans_.resize(next_span);
  for_each_run([&](std::int32_t t, int y, int x0, int x1) {
    MappedTriangle& tri = triangles[static_cast<std::size_t>(t)];
    map.spans_[tri.first_span + tri.span_count++] = {static_cast<std::uint16_t>(y),
                                                     static_cast<std::uint16_t>(x0),
                                                     static_cast<std::uint16_t>(x1)};
    map.texel_count_ += static_cast<std::size_t>(x1 - x0);
    // The point is affine along a row, so the ends of the run bound it.
    for (const float x : {static_cast<float>(x0) + 0.5f, static_cast<float>(x1) - 0.5f}) {
      const math::Vector3 p = tri.PointAt(x, static_cast<float>(y) + 0.5f);
      tri.lo = math::Vector3::Min(tri.lo, p);
      tri.hi = math::Vector3::Max(tri.hi, p);
    }
  });
  for (MappedTriangle& tri : triangles) {
    if (tri.span_count == 0) continue;
    float x_lo = std::numeric_limits<float>::max(), x_hi = -x_lo;
    for (std::uint32_t k = tri.first_span; k < tri.first_span + tri.span_count; ++k) {
      x_lo = std::min(x_lo, static_cast<float>(map.spans_[k].x0) + 0.5f);
      x_hi = std::max(x_hi, static_cast<float>(map.spans_[k].x1) - 0.5f);
    }
    const float y_lo = static_cast<float>(map.spans_[tri.first_span].y) + 0.5f;
    const float y_hi = static_cast<float>(map.spans_[tri.first_span + tri.span_count - 1].y) + 0.5f;
    tri.corners[0] = {x_lo, y_lo};
    tri.corners[1] = {x_hi, y_lo};
    tri.corners[2] = {x_lo, y_hi};
    tri.corners[3] = {x_hi, y_hi};
  }
  // A triangle whose texels a later one took over has no spans left.
  triangles.erase(std::remove_if(triangles.begin(), triangles.end(),
                                 [](const MappedTriangle& t) { return t.span_count == 0; }),
                  triangles.end());
  map.triangles_ = std::move(triangles);

  if (map.surface_count_ > 0 && surface_area > 0.0)
    map.texel_spacing_ = static_cast<float>(std::sqrt(surface_area / texel_area));
  if (!std::isfinite(map.texel_spacing_)) map.texel_spacing_ = 0.0f;

  // Grid over the triangles' boxes, about as many cells as triangles.
  if (!map.triangles_.empty()) {
    math::Vector3 lo = map.triangles_[0].lo, hi = map.triangles_[0].hi;
    math::Vector3 mean_size;
    for (const MappedTriangle& t : map.triangles_) {
      lo = math::Vector3::Min(lo, t.lo);
      hi = math::Vector3::Max(hi, t.hi);
      mean_size = mean_size + (t.hi - t.lo);
    }
    mean_size = mean_size * (1.0f / static_cast<float>(map.triangles_.size()));
    map.bounds_min_ = lo;
    map.bounds_max_ = hi;
    const math::Vector3 extent = hi - lo;
    const float largest = std::max({extent.x, extent.y, extent.z});
    float cell = std::max({mean_size.x, mean_size.y, mean_size.z, largest / 64.0f});
    if (!(cell > 0.0f) || !std::isfinite(cell)) cell = largest > 0.0f ? largest : 1.0f;
    const auto cells_along = [&](float e) {
      return std::max(1, static_cast<int>(std::min(std::ceil(e / cell), 4096.0f)));
    };
    const std::size_t cell_limit =
        std::min(kMaxCells, std::max<std::size_t>(4 * map.triangles_.size(), 1));
    while (static_cast<std::size_t>(cells_along(extent.x)) * cells_along(extent.y) *
               cells_along(extent.z) >
           cell_limit)
      cell *= 1.25f;
    map.cells_x_ = cells_along(extent.x);
    map.cells_y_ = cells_along(extent.y);
    map.cells_z_ = cells_along(extent.z);
    map.inv_cell_ = 1.0f / cell;
  }
  const std::size_t cells = static_cast<std::size_t>(map.cells_x_) * map.cells_y_ * map.cells_z_;
  map.cell_starts_.assign(cells + 1, 0);
  const auto for_each_cell_of = [&](const MappedTriangle& t, auto&& f) {
    const int x0 = map.CellOf(t.lo.x, map.bounds_min_.x, map.cells_x_);
    const int x1 = map.CellOf(t.hi.x, map.bounds_min_.x, map.cells_x_);
    const int y0 = map.CellOf(t.lo.y, map.bounds_min_.y, map.cells_y_);
    const int y1 = map.CellOf(t.hi.y, map.bounds_min_.y, map.cells_y_);
    const int z0 = map.CellOf(t.lo.z, map.bounds_min_.z, map.cells_z_);
    const int z1 = map.CellOf(t.hi.z, map.bounds_min_.z, map.cells_z_);
    for (int z = z0; z <= z1; ++z)
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          f((static_cast<std::size_t>(z) * map.cells_y_ + y) * map.cells_x_ + x);
  };
  for (const MappedTriangle& t : map.triangles_)
    for_each_cell_of(t, [&](std::size_t c) { ++map.cell_starts_[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) map.cell_starts_[c + 1] += map.cell_starts_[c];
  map.cell_triangles_.resize(map.cell_starts_[cells]);
  std::vector<std::uint32_t> fill(map.cell_starts_.begin(), map.cell_starts_.end() - 1);
  for (std::size_t i = 0; i < map.triangles_.size(); ++i)
    for_each_cell_of(map.triangles_[i], [&](std::size_t c) {
      map.cell_triangles_[fill[c]++] = static_cast<std::uint32_t>(i);
    });
  return map;
}

MappedTexel TexelMap::TexelOf(const MappedTriangle& t, int x, int y) {
  const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
  return {t.PointAt(cx, cy), t.NormalAt(cx, cy).Normalized(), static_cast<std::uint16_t>(x),
          static_cast<std::uint16_t>(y)};
}

void TexelMap::ForEachTriangleIndexInCells(math::Vector3 lo, math::Vector3 hi,
                                           std::vector<std::uint32_t>& found) const {
  const int x0 = CellOf(lo.x, bounds_min_.x, cells_x_), x1 = CellOf(hi.x, bounds_min_.x, cells_x_);
  const int y0 = CellOf(lo.y, bounds_min_.y, cells_y_), y1 = CellOf(hi.y, bounds_min_.y, cells_y_);
  const int z0 = CellOf(lo.z, bounds_min_.z, cells_z_), z1 = CellOf(hi.z, bounds_min_.z, cells_z_);
  for (int z = z0; z <= z1; ++z) {
    for (int y = y0; y <= y1; ++y) {
      const std::size_t row = (static_cast<std::size_t>(z) * cells_y_ + y) * cells_x_;
      found.insert(found.end(), cell_triangles_.begin() + cell_starts_[row + x0],
                   cell_triangles_.begin() + cell_starts_[row + x1 + 1]);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

TexelMap::Range::Iterator::Iterator(const TexelMap* map, std::size_t triangle)
    : map_(map), triangle_(triangle) {
  // The end, or the first texel of the first triangle (every triangle has a span).
  if (triangle_ < map_->triangles_.size()) {
    span_ = map_->triangles_[triangle_].first_span;
    x_ = map_->spans_[span_].x0;
  }
}

TexelMap::Range::Iterator& TexelMap::Range::Iterator::operator++() {
  if (++x_ < map_->spans_[span_].x1) return *this;
  const MappedTriangle& t = map_->triangles_[triangle_];
  if (++span_ < t.first_span + t.span_count) {
    x_ = map_->spans_[span_].x0;
    return *this;
  }
  *this = Iterator(map_, triangle_ + 1);
  return *this;
}

}  // namespace paint
