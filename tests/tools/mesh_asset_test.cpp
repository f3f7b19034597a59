// The committed meshes load through the engine's OBJ loader and suit texture-space painting:
// normals agree with the winding, UVs lie in the unit square without overlaps, charts keep
// their gutters at the suggested paint texture size, and the manifest tells the truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "paint/render_mesh.h"
#include "paint/texel_map.h"
#include "render/mesh.h"
#include "render/obj_loader.h"

namespace fs = std::filesystem;
using math::Vector2;
using math::Vector3;

namespace {

const fs::path kMeshes = fs::path(PLAYKIT_SOURCE_DIR) / "assets" / "meshes";

const nlohmann::json& Manifest() {
  static const nlohmann::json manifest = [] {
    std::ifstream in(kMeshes / "manifest.json");
    return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  }();
  return manifest;
}

std::vector<std::string> MeshNames() {
  std::vector<std::string> names;
  if (Manifest().is_object() && Manifest().contains("meshes"))
    for (const auto& [name, entry] : Manifest()["meshes"].items()) names.push_back(name);
  return names;
}

struct Triangle {
  std::uint32_t i[3];
};

std::vector<Triangle> Triangles(const render::Mesh& mesh) {
  const std::vector<std::uint32_t> all = mesh.AllTriangles();
  std::vector<Triangle> out;
  for (std::size_t t = 0; t + 2 < all.size(); t += 3)
    out.push_back({{all[t], all[t + 1], all[t + 2]}});
  return out;
}

float UvArea(Vector2 a, Vector2 b, Vector2 c) {
  return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Groups of triangles joined through corners with equal keys (a position, or a UV): the
// group of each triangle, as the index of one of its members.
template <class Key>
std::vector<int> Groups(const std::vector<Triangle>& tris, Key&& key_of) {
  std::vector<int> parent(tris.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int i) {
    while (parent[static_cast<std::size_t>(i)] != i) i = parent[static_cast<std::size_t>(i)];
    return i;
  };
  std::map<decltype(key_of(0u)), int> first_use;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    for (std::uint32_t v : tris[t].i) {
      auto [it, added] = first_use.emplace(key_of(v), static_cast<int>(t));
      const int a = find(static_cast<int>(t)), b = find(it->second);
      if (!added && a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }
  }
  std::vector<int> group(tris.size());
  for (std::size_t t = 0; t < tris.size(); ++t) group[t] = find(static_cast<int>(t));
  return group;
}

class MeshAsset : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    entry_ = Manifest()["meshes"][GetParam()];
    model_ = render::LoadObjFile(kMeshes / entry_["file"].get<std::string>());
    size_ = entry_["paint_texture_size"].get<int>();
  }
  const render::Mesh& Mesh() const { return *model_.mesh; }

  nlohmann::json entry_;
  render::ObjModel model_;
  int size_ = 0;
};

TEST(MeshManifest, ListsAtLeastSixteenPaintableObjectsAndThePlayerPieces) {
  ASSERT_TRUE(Manifest().is_object()) << "assets/meshes/manifest.json does not parse";
  int paintable = 0;
  for (const auto& name : MeshNames())
    paintable += Manifest()["meshes"][name]["paintable"].get<bool>();
  EXPECT_GE(paintable, 16);
  for (const char* piece : {"player", "paint_gun", "paint_ball"})
    EXPECT_TRUE(Manifest()["meshes"].contains(piece)) << piece;
}

TEST_P(MeshAsset, LoadsCleanlyAndMatchesItsManifestEntry) {
  EXPECT_EQ(model_.warnings, "");
  EXPECT_EQ(Mesh().Validate(), "");
  EXPECT_EQ(Mesh().TriangleCount(), entry_["triangles"].get<int>());
  EXPECT_EQ(Mesh().VertexCount(), entry_["vertices"].get<int>());
  const auto lo = entry_["bounds_min"], hi = entry_["bounds_max"];
  const auto& b = Mesh().GetBounds();
  const Vector3 min = b.Min(), max = b.Max();
  // The loader mirrors x on the way in, so the file's x range comes back negated.
  EXPECT_NEAR(min.x, -hi[0].get<float>(), 1e-3f);
  EXPECT_NEAR(max.x, -lo[0].get<float>(), 1e-3f);
  EXPECT_NEAR(min.y, lo[1].get<float>(), 1e-3f);
  EXPECT_NEAR(max.y, hi[1].get<float>(), 1e-3f);
  EXPECT_NEAR(min.z, lo[2].get<float>(), 1e-3f);
  EXPECT_NEAR(max.z, hi[2].get<float>(), 1e-3f);
  if (entry_["paintable"].get<bool>()) {
    // Room objects stand on the floor, centred (faces under them may be left out, so the
    // lowest point can sit a hair above it).
    EXPECT_GE(min.y, -1e-3f);
    EXPECT_LT(min.y, 0.01f);
    EXPECT_NEAR(min.x + max.x, 0.0f, 0.05f * (max.x - min.x));
    EXPECT_NEAR(min.z + max.z, 0.0f, 0.12f * (max.z - min.z));
  }
}

TEST_P(MeshAsset, VertexNormalsFaceTheWayTheirTrianglesWind) {
  const auto& p = Mesh().Vertices();
  const auto& n = Mesh().Normals();
  int against = 0;
  for (const Triangle& t : Triangles(Mesh())) {
    const Vector3 face = Vector3::Cross(p[t.i[1]] - p[t.i[0]], p[t.i[2]] - p[t.i[0]]);
    if (face.Magnitude() < 1e-9f) continue;
    for (std::uint32_t v : t.i) against += Vector3::Dot(face, n[v]) <= 0.0f;
  }
  EXPECT_EQ(against, 0) << "corners whose normal points into their triangle";
}

TEST_P(MeshAsset, EveryPieceFacesOutwards) {
  // Pieces: triangles joined through shared positions. Seen from its own centre a piece that
  // faces outwards encloses positive volume; one turned inside out (winding and normals both
  // reversed, so the test above cannot tell) encloses negative volume. Pieces may be open
  // where hidden faces were left out, so flat scraps get a little slack.
  const auto& p = Mesh().Vertices();
  const auto tris = Triangles(Mesh());
  const std::vector<int> group =
      Groups(tris, [&](std::uint32_t v) { return std::make_tuple(p[v].x, p[v].y, p[v].z); });
  std::map<int, std::vector<std::size_t>> pieces;
  for (std::size_t t = 0; t < tris.size(); ++t) pieces[group[t]].push_back(t);
  int inside_out = 0;
  for (const auto& [root, members] : pieces) {
    Vector3 centre;
    double area = 0;
    for (std::size_t t : members) {
      const Vector3 a = p[tris[t].i[0]], b = p[tris[t].i[1]], c = p[tris[t].i[2]];
      const double w = 0.5 * Vector3::Cross(b - a, c - a).Magnitude();
      centre += (a + b + c) * static_cast<float>(w / 3.0);
      area += w;
    }
    if (area <= 0) continue;
    centre = centre * static_cast<float>(1.0 / area);
    double volume = 0;
    for (std::size_t t : members) {
      const Vector3 a = p[tris[t].i[0]] - centre, b = p[tris[t].i[1]] - centre,
                    c = p[tris[t].i[2]] - centre;
      volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    inside_out += volume < -1e-3 * std::pow(area, 1.5);
  }
  EXPECT_EQ(inside_out, 0) << "of " << pieces.size() << " pieces";
}

TEST_P(MeshAsset, UvsStayInTheUnitSquareWithoutOverlapping) {
  const auto& uv = Mesh().Uv();
  ASSERT_EQ(uv.size(), Mesh().Vertices().size());
  for (const Vector2& t : uv) {
    ASSERT_GE(t.x, 0.0f);
    ASSERT_LE(t.x, 1.0f);
    ASSERT_GE(t.y, 0.0f);
    ASSERT_LE(t.y, 1.0f);
  }
  // Texel centres strictly inside a triangle, counted once per triangle: a shared edge counts
  // for neither side, an overlap counts twice.
  const int s = size_;
  std::vector<std::uint8_t> hits(static_cast<std::size_t>(s) * s, 0);
  int overlapping = 0;
  for (const Triangle& t : Triangles(Mesh())) {
    const Vector2 a = uv[t.i[0]] * static_cast<float>(s), b = uv[t.i[1]] * static_cast<float>(s),
                  c = uv[t.i[2]] * static_cast<float>(s);
    const float area = UvArea(a, b, c);
    if (std::fabs(area) < 1e-9f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(s - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 q{x + 0.5f, y + 0.5f};
        const float w0 = UvArea(b, c, q) / area, w1 = UvArea(c, a, q) / area,
                    w2 = UvArea(a, b, q) / area;
        if (w0 <= 1e-4f || w1 <= 1e-4f || w2 <= 1e-4f) continue;
        auto& h = hits[static_cast<std::size_t>(y) * s + x];
        overlapping += h == 1;
        h = 1;
      }
    }
  }
  EXPECT_EQ(overlapping, 0) << "texels covered by two triangles at " << s << " x " << s;
}

TEST_P(MeshAsset, ChartsKeepTheirGuttersAtTheSuggestedTextureSize) {
  const auto& uv = Mesh().Uv();
  const auto tris = Triangles(Mesh());
  // Charts: triangles joined through UV corners they share.
  const std::vector<int> chart_of =
      Groups(tris, [&](std::uint32_t v) { return std::make_pair(uv[v].x, uv[v].y); });
  // Every texel a chart touches at all, labelled with its chart.
  const int s = size_;
  std::vector<int> label(static_cast<std::size_t>(s) * s, -1);
  int touching = 0;
  for (std::size_t t = 0; t < tris.size(); ++t) {
    const int chart = chart_of[t];
    const Vector2 v[3] = {uv[tris[t].i[0]] * static_cast<float>(s),
                          uv[tris[t].i[1]] * static_cast<float>(s),
                          uv[tris[t].i[2]] * static_cast<float>(s)};
    const float sign = UvArea(v[0], v[1], v[2]) >= 0 ? 1.0f : -1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
    const int x1 =
        std::min(s - 1, static_cast<int>(std::floor(std::max({v[0].x, v[1].x, v[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
    const int y1 =
        std::min(s - 1, static_cast<int>(std::floor(std::max({v[0].y, v[1].y, v[2].y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        // Separating axes of a triangle and a square: the square's own axes are the bounding
        // box above; an edge separates when all four corners lie outside it.
        bool separated = false;
        for (int e = 0; e < 3 && !separated; ++e) {
          const Vector2 a = v[e], b = v[(e + 1) % 3];
          separated = true;
          for (const Vector2 corner :
               {Vector2{float(x), float(y)}, Vector2{float(x + 1), float(y)},
                Vector2{float(x), float(y + 1)}, Vector2{float(x + 1), float(y + 1)}})
            separated = separated && sign * UvArea(a, b, corner) < 0;
        }
        if (separated) continue;
        int& l = label[static_cast<std::size_t>(y) * s + x];
        touching += l >= 0 && l != chart;
        l = chart;
      }
    }
  }
  EXPECT_EQ(touching, 0) << "texels shared by two charts";
  // The paint texel map pads each chart with gutter texels; two charts' pads must not meet.
  const int reach = 2 * paint::TexelMap::kGutterTexels;
  int close = 0;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const int l = label[static_cast<std::size_t>(y) * s + x];
      if (l < 0) continue;
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= s || ny >= s) continue;
          const int other = label[static_cast<std::size_t>(ny) * s + nx];
          close += other >= 0 && other != l;
        }
    }
  }
  EXPECT_EQ(close, 0) << "texel pairs of different charts within " << reach << " texels";
}

TEST_P(MeshAsset, BakesAPaintTexelMapWhoseSurfaceMatchesTheManifest) {
  const auto data = paint::PaintMeshOf(model_.mesh);
  const paint::TexelMap map = paint::TexelMap::Bake(*data, size_, size_);
  const double expected = entry_["uv_coverage"].get<double>() * size_ * size_;
  EXPECT_NEAR(static_cast<double>(map.SurfaceTexelCount()), expected, 0.08 * expected + 50);
}

INSTANTIATE_TEST_SUITE_P(Committed, MeshAsset, ::testing::ValuesIn(MeshNames()),
                         [](const auto& info) { return info.param; });

TEST(MeshPoints, TheGunMuzzleIsItsFrontmostPointAndTheSocketIsInThePlayersHands) {
  const auto& meshes = Manifest()["meshes"];
  const auto gun = meshes["paint_gun"];
  const auto muzzle = gun["points"]["muzzle"];
  EXPECT_NEAR(muzzle[2].get<double>(), gun["bounds_max"][2].get<double>(), 0.005);
  EXPECT_NEAR(muzzle[0].get<double>(), 0.0, 1e-6);
  const auto player = meshes["player"];
  const auto socket = player["points"]["gun_socket"];
  for (int k = 0; k < 3; ++k) {
    EXPECT_GT(socket[k].get<double>(), player["bounds_min"][k].get<double>());
    EXPECT_LT(socket[k].get<double>(), player["bounds_max"][k].get<double>());
  }
}

}  // namespace
