/*
 * Checks the baking of a mesh's UV layout into a texel map, which gives texels a surface point and
 * a normal, adds a gutter around the UV islands and groups triangles into charts made of spans.
 * The tests bake small quads and boxes and compare the result with positions worked out by hand or
 * with a plain pass over the texels. Box queries are held to such a pass too. Unusable meshes and
 * sizes must throw an invalid_argument that says what is wrong.
 */
#include "paint/texel_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "paint/mesh_shapes.h"
#include "texel_lookup.h"

namespace {

using math::Vector3;
using paint::BoxFace;
using paint::MeshData;
using paint::TexelMap;

TEST(TexelMap, AQuadMapsEveryTexelCentreToItsPoint) {
  const TexelMap map = TexelMap::Bake(paint::MakeQuad(2.0f, 1.0f), 64, 32);
  EXPECT_EQ(map.SurfaceTexelCount(), 64u * 32u);
  EXPECT_EQ(map.Texels().size(), 64u * 32u) << "no room for a gutter";
  const paint_test::TexelLookup lookup(map);
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 31}, {40, 17}}) {
    const auto* t = lookup.At(x, y);
    ASSERT_NE(t, nullptr);
    // Texel centres sit half a texel in. For x = 40 this is -1 + 40.5 * 2 / 64 = 0.265625, and for
    // y = 17 it is -0.5 + 17.5 / 32 = 0.046875.
    const Vector3 expected{-1.0f + (x + 0.5f) * 2.0f / 64.0f, -0.5f + (y + 0.5f) / 32.0f, 0.0f};
    EXPECT_TRUE(math::ApproxEqual(t->point, expected, 1e-5f)) << x << "," << y;
    EXPECT_TRUE(math::ApproxEqual(t->normal, {0, 0, -1}));
  }
}

TEST(TexelMap, BoxFacesStayOnTheirIslandsWithAGutterAround) {
  const int size = 128;
  const TexelMap map = TexelMap::Bake(paint::MakeBox({1, 1, 1}), size, size);
  std::size_t surface = 0, gutter = 0;
  for (const auto& t : map.Texels()) {
    const math::Vector2 uv{(t.x + 0.5f) / size, (t.y + 0.5f) / size};
    // The six faces have different normals, so the normal alone tells which face a texel belongs
    // to; -1 is left when none matches.
    int face = -1;
    for (int f = 0; f < 6; ++f) {
      const math::Vector3 n = paint::BoxFaceNormal(static_cast<BoxFace>(f));
      if (math::ApproxEqual(t.normal, n, 1e-4f)) face = f;
    }
    ASSERT_GE(face, 0);
    const math::Rect island = paint::BoxFaceUvRect(static_cast<BoxFace>(face));
    const math::Vector3 n = paint::BoxFaceNormal(static_cast<BoxFace>(face));
    // Half of the box's unit side. This is asked of gutter texels too, so their points must stay
    // on the plane of the face they extend.
    EXPECT_NEAR(Vector3::Dot(t.point, n), 0.5f, 1e-5f) << "on the face's plane";
    if (map.IsSurface(t.x, t.y)) {
      ++surface;
      EXPECT_TRUE(island.Contains(uv)) << t.x << "," << t.y;
    } else {
      ++gutter;
      // The gutter width in UV units, plus a hundredth of a texel for float error.
      const float reach = (TexelMap::kGutterTexels + 0.01f) / size;
      EXPECT_TRUE(uv.x > island.XMin() - reach && uv.x < island.XMax() + reach &&
                  uv.y > island.YMin() - reach && uv.y < island.YMax() + reach)
          << "gutter texel " << t.x << "," << t.y << " strays from its island";
    }
  }
  EXPECT_EQ(surface, map.SurfaceTexelCount());
  EXPECT_GT(gutter, 0u);
  // A floor of 9000 out of 16384 texels, so that islands shrunk to almost nothing cannot pass the
  // checks above.
  EXPECT_GT(surface, 6u * 30u * 50u);
}

TEST(TexelMap, WithoutNormalsFaceNormalsFollowTheWinding) {
  MeshData mesh = paint::MakeQuad(1, 1);
  // With the normals gone, the bake has to derive them from the order of each triangle's indices
  // and arrive at the same -z as before.
  mesh.normals.clear();
  const TexelMap map = TexelMap::Bake(mesh, 8, 8);
  for (const auto& t : map.Texels()) EXPECT_TRUE(math::ApproxEqual(t.normal, {0, 0, -1}));
}

struct OutsideCase {
  float left;          // u of the quad's left edge; its right edge is at u = 0.5
  std::size_t inside;  // texels of a 16 x 16 map it covers
};

TEST(TexelMap, PartsOutsideTheUnitSquareAreNotMapped) {
  for (const auto& c : {OutsideCase{-0.5f, 8u * 16u}, {-4000.0f, 8u * 16u}}) {
    MeshData mesh = paint::MakeQuad(1, 1);
    // The part within the unit square runs from u = 0 to 0.5, which is 8 of 16 columns however far
    // the quad stretches to the left.
    mesh.uvs = {{c.left, 0}, {c.left, 1}, {0.5f, 1}, {0.5f, 0}};
    const TexelMap map = TexelMap::Bake(mesh, 16, 16);
    EXPECT_EQ(map.SurfaceTexelCount(), c.inside) << c.left;
    for (const auto& t : map.Texels()) {
      // Gutter texels may lie to the right of column 7, so the limit is checked for surface texels
      // alone.
      if (map.IsSurface(t.x, t.y)) {
        EXPECT_LT(t.x, 8) << c.left;
      }
    }
  }
}

TEST(TexelMap, BoxQueryFindsEveryTexelInsideIt) {
  const TexelMap map = TexelMap::Bake(paint::MakeBox({2, 1, 0.5f}), 96, 96);
  const Vector3 lo{-0.3f, -0.2f, 0.1f}, hi{0.4f, 0.6f, 0.3f};
  std::size_t visited_inside = 0;
  // The query is allowed to pass texels that lie outside the box, so the callback tests each point
  // itself. Missing a texel or visiting one twice would make the counts differ.
  map.ForEachInBox(lo, hi, [&](const paint::MappedTexel& t) {
    const Vector3 p = t.point;
    visited_inside +=
        p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  });
  std::size_t inside = 0;
  for (const auto& t : map.Texels()) {
    const Vector3 p = t.point;
    inside +=
        p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Without this, a box that held no texels would let the comparison below pass with 0 on both
  // sides.
  EXPECT_GT(inside, 0u);
  EXPECT_EQ(visited_inside, inside);
}

struct BadMesh {
  // A fragment that the exception's message must contain.
  const char* what;
  void (*spoil)(MeshData&);
};

TEST(TexelMap, InvalidMeshesAndSizesAreClearErrors) {
  // Being static, it can be used by the lambdas without a capture; a capture would stop them from
  // converting to the plain function pointer in BadMesh.
  static constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  const BadMesh cases[] = {
      {"UVs for", [](MeshData& m) { m.uvs.pop_back(); }},
      {"normals for", [](MeshData& m) { m.normals.pop_back(); }},
      {"whole triangles", [](MeshData& m) { m.indices.pop_back(); }},
      {"out of range", [](MeshData& m) { m.indices[4] = 99; }},
      {"not finite", [](MeshData& m) { m.positions[1].y = kNan; }},
      {"not finite", [](MeshData& m) { m.uvs[2].x = kNan; }},
      {"UV of vertex 2 is outside", [](MeshData& m) { m.uvs[2].x = 1e10f; }},
      {"UV of vertex 0 is outside", [](MeshData& m) { m.uvs[0].y = -1e10f; }},
      {"UV of vertex 3 is outside",
       [](MeshData& m) {
         // Far UVs are not wrong in themselves: the test above bakes a quad reaching u = -4000, so
         // the limit lies between that and these values.
         m.uvs[3] = {5e5f, -5e5f};
       }},
  };
  for (const auto& c : cases) {
    // Each case spoils a fresh quad, so the message can come from that one fault alone.
    MeshData mesh = paint::MakeQuad(1, 1);
    c.spoil(mesh);
    try {
      TexelMap::Bake(mesh, 8, 8);
      ADD_FAILURE() << "accepted a mesh with: " << c.what;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(TexelMap::Bake(paint::MakeQuad(1, 1), 0, 8), std::invalid_argument);
}

TEST(TexelMap, TrianglesOnOnePlaneAndMappingFormOneChartAndOthersStayApart) {
  MeshData roof;  // two halves at an angle, each a quad of two triangles
  roof.positions = {{-1, -0.5f, 0}, {-1, -0.5f, 1}, {0, 0, 1},     {0, 0, 0},
                    {0, 0, 0},      {0, 0, 1},      {1, -0.5f, 1}, {1, -0.5f, 0}};
  // The halves meet both in space and at u = 0.5, so just their different slopes keep them in
  // separate charts.
  roof.uvs = {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
  roof.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  MeshData mirrored = paint::MakeQuad(1, 1);  // one plane, but its halves mapped differently
  // Vertex 3 is at (0, 0.5) instead of the corner (1, 0), so no single linear mapping fits both
  // triangles although they share a plane.
  mirrored.uvs = {{0, 0}, {0, 1}, {1, 1}, {0, 0.5f}};
  struct Case {
    const char* what;
    MeshData mesh;
    std::size_t charts;
  };
  for (const auto& c :
       {Case{"a quad", paint::MakeQuad(2, 1), 1}, Case{"a box", paint::MakeBox({1, 1, 1}), 6},
        Case{"a roof", roof, 2}, Case{"differently mapped halves", mirrored, 2}}) {
    const TexelMap map = TexelMap::Bake(c.mesh, 32, 32);
    // Triangles() has one entry for each chart, not for each mesh triangle: the box's twelve
    // triangles give 6.
    EXPECT_EQ(map.Triangles().size(), c.charts) << c.what;
    std::size_t texels = 0;
    // Each entry owns a run of spans, and a span covers x0 up to but not including x1. The widths
    // must add up to the texel count, so overlapping or lost spans would show.
    for (const auto& t : map.Triangles())
      for (std::uint32_t k = t.first_span; k < t.first_span + t.span_count; ++k)
        texels += map.Spans()[k].x1 - map.Spans()[k].x0;
    EXPECT_EQ(texels, map.TexelCount()) << c.what;
  }
}

TEST(TexelMap, TheTexelSpacingIsTheSurfaceAreaPerTexel) {
  struct Case {
    const char* what;
    MeshData mesh;
    int size;
    float spacing;
  };
  // The spacing is a length, the square root of the area per texel: 2 square metres over 64 * 32
  // texels is 1/1024, whose root is 1/32, or 2/64.
  for (const auto& c : {Case{"a 2 x 1 quad on 64 x 32", paint::MakeQuad(2, 1), 64, 2.0f / 64},
                        Case{"a 1 m quad on 256", paint::MakeQuad(1, 1), 256, 1.0f / 256}}) {
    const TexelMap map = TexelMap::Bake(c.mesh, c.size, c.size == 64 ? 32 : c.size);
    EXPECT_NEAR(map.TexelSpacing(), c.spacing, c.spacing * 1e-3f) << c.what;
  }
}

TEST(TexelMap, AMeshWithoutTrianglesMapsNothing) {
  const TexelMap map = TexelMap::Bake(MeshData{}, 8, 8);
  EXPECT_EQ(map.SurfaceTexelCount(), 0u);
  int visits = 0;
  map.ForEachInBox({-1, -1, -1}, {1, 1, 1}, [&](const paint::MappedTexel&) { ++visits; });
  EXPECT_EQ(visits, 0);
}

}  // namespace
