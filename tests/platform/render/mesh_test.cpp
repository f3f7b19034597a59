/*
 * Checks mesh data without drawing anything: the built-in primitives, mesh validation and normals,
 * and the OBJ loader. Most tests walk a table of cases and print the case name on failure. Facing
 * is tested by comparing the cross product of a triangle's edges with its vertex normals, which
 * ties the index order to the outward direction. The loader tests mostly write small files into a
 * temporary directory of their own and load them from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "render/errors.h"
#include "render/mesh.h"
#include "render/obj_loader.h"
#include "render/primitives.h"
#include "temp_dir.h"

namespace {

using math::Vector2;
using math::Vector3;
using render::PrimitiveType;

struct PrimitiveCase {
  const char* name;
  PrimitiveType type;
  // Full extent of the bounding box on each axis, not half of it; a flat shape has 0 on one axis.
  Vector3 size;
};

// The torus size corresponds to a tube of radius 0.2 around a ring of radius 0.5: 2 * (0.5 + 0.2)
// = 1.4 across and 2 * 0.2 = 0.4 thick.
const PrimitiveCase kPrimitives[] = {
    {"cube", PrimitiveType::Cube, {1, 1, 1}},
    {"sphere", PrimitiveType::Sphere, {1, 1, 1}},
    {"cylinder", PrimitiveType::Cylinder, {1, 2, 1}},
    {"plane", PrimitiveType::Plane, {10, 0, 10}},
    {"capsule", PrimitiveType::Capsule, {1, 2, 1}},
    {"torus", PrimitiveType::Torus, {1.4f, 0.4f, 1.4f}},
    {"quad", PrimitiveType::Quad, {1, 1, 0}},
};

bool InUnitSquare(Vector2 t) {
  // The small margin accepts coordinates that rounding has pushed just past 0 or 1.
  return t.x >= -1e-5f && t.x <= 1 + 1e-5f && t.y >= -1e-5f && t.y <= 1 + 1e-5f;
}

TEST(Primitives, AreCentredFaceOutwardsAndMapIntoTheUnitSquare) {
  for (const auto& c : kPrimitives) {
    auto mesh = render::Primitives::Create(c.type);
    // This has to stop the test on failure, because the loops below use the indices and normals
    // without checking their ranges.
    ASSERT_EQ(mesh->Validate(), "") << c.name;
    EXPECT_TRUE(math::ApproxEqual(mesh->GetBounds().Size(), c.size, 1e-3f)) << c.name;
    EXPECT_TRUE(math::ApproxEqual(mesh->GetBounds().center, {}, 1e-3f)) << c.name;
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    for (std::size_t i = 0; i < v.size(); ++i) {
      ASSERT_NEAR(n[i].Magnitude(), 1.0f, 1e-3f) << c.name << " normal " << i;
      ASSERT_TRUE(InUnitSquare(mesh->Uv()[i])) << c.name << " uv " << i;
      ASSERT_TRUE(InUnitSquare(mesh->Uv2()[i])) << c.name << " uv2 " << i;
    }
    // Each triangle faces where its corners' normals point (clockwise seen from outside).
    const auto t = mesh->Triangles();
    int faces = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      if (face.SqrMagnitude() < 1e-12f) continue;  // the poles' slivers
      // Only the sign of the dot product matters, so the sum of the three normals need not be
      // scaled to unit length.
      const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
      ASSERT_GT(Vector3::Dot(face, normal), 0) << c.name << " triangle " << i / 3;
      ++faces;
    }
    // Without this, a mesh whose triangles were all skipped as slivers would pass.
    EXPECT_GT(faces, 0) << c.name;
  }
}

// Rasterises the second UV set onto a grid: paint textures need every texel to belong to at
// most one triangle.
TEST(Primitives, SecondUvSetNeverGivesATexelToTwoTriangles) {
  // An overlap that contains no cell centre goes unnoticed, so the grid size sets how small an
  // overlap can be found.
  constexpr int kGrid = 96;
  for (const auto& c : kPrimitives) {
    auto mesh = render::Primitives::Create(c.type);
    const auto& uv = mesh->Uv2();
    const auto t = mesh->Triangles();
    std::vector<int> owners(kGrid * kGrid, 0);
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const Vector2 a = uv[t[i]], b = uv[t[i + 1]], d = uv[t[i + 2]];
      // Twice the signed area of the triangle p, q, r; the sign tells on which side of the line
      // from p to q the point r lies.
      auto edge = [](Vector2 p, Vector2 q, Vector2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
      };
      const float area = edge(a, b, d);
      // The weights below are divided by this area, so triangles with almost none are skipped. The
      // division also makes the weights positive inside the triangle for either winding.
      if (std::fabs(area) < 1e-9f) continue;
      for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
          // The centre of the cell: x = 0 gives 0.5 / 96, about 0.0052.
          const Vector2 p{(x + 0.5f) / kGrid, (y + 0.5f) / kGrid};
          const float w0 = edge(b, d, p) / area, w1 = edge(d, a, p) / area,
                      w2 = edge(a, b, p) / area;
          // Strictly inside: texels on a shared edge belong to neither.
          if (w0 > 1e-4f && w1 > 1e-4f && w2 > 1e-4f) ++owners[y * kGrid + x];
        }
    }
    int shared = 0;
    // The comparison adds 1 for each texel with two or more owners, however many there are.
    for (int o : owners) shared += o > 1;
    EXPECT_EQ(shared, 0) << c.name;
  }
}

TEST(Mesh, ValidateNamesWhatCannotBeDrawn) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> indices;
    std::size_t normals;
    const char* expected;
  };
  const Case cases[] = {
      {"fine", {0, 1, 2}, 3, ""},
      {"index out of range", {0, 1, 3}, 3, "sub-mesh 0 uses vertex 3 of 3"},
      {"not triangles", {0, 1}, 3, "sub-mesh 0 has 2 indices, not a multiple of 3"},
      {"short normals", {0, 1, 2}, 2, "the normal stream has 2 entries for 3 vertices"},
  };
  for (const Case& c : cases) {
    render::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh.SetNormals(std::vector<Vector3>(c.normals, Vector3::kBack));
    // The setter accepts bad indices, and Validate reports them afterwards. With three vertices
    // the valid indices are 0 to 2, so 3 is out of range, and an empty result means no problem was
    // found.
    mesh.SetTriangles(c.indices);
    EXPECT_EQ(mesh.Validate(), c.expected) << c.name;
  }
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  render::Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // clockwise seen from -z
  mesh.SetTriangles({0, 1, 2});
  // The edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1), the back
  // direction expected below.
  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.Normals()) EXPECT_TRUE(math::ApproxEqual(n, Vector3::kBack));
  // The version is compared only for being different, so callers should not count on the size of
  // the step.
  const std::uint64_t before = mesh.Version();
  mesh.SetUv({{0, 0}, {0, 1}, {1, 0}});
  EXPECT_NE(mesh.Version(), before);
}

class ObjFiles : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // loader opens it.
    std::ofstream(path) << text;
    return path;
  }
  rendertest::TempDir dir_;
};

TEST_F(ObjFiles, MaterialsBecomeSubMeshesAndGeometryIsMirroredIntoOurSpace) {
  // The library goes into the same directory as the model, which refers to it by its bare file
  // name.
  Write("two.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
  const auto path = Write("two.obj",
                          "mtllib two.mtl\n"
                          "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                          "usemtl red\nf 1/1 2/2 3/3\n"
                          "usemtl blue\nf 1/1 3/3 4/4\n");
  const render::ObjModel model = render::LoadObjFile(path);
  ASSERT_EQ(model.mesh->SubMeshCount(), 2);
  EXPECT_EQ(model.material_names, (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(model.mesh->Name(), "two");
  EXPECT_EQ(model.mesh->Validate(), "");
  // The two triangles have six corners, but 1/1 and 3/3 occur in both. Corners with the same
  // position and texture index share a vertex, which leaves four.
  EXPECT_EQ(model.mesh->VertexCount(), 4);
  // The file's x range of 0 to 1 becomes -1 to 0.
  EXPECT_TRUE(math::ApproxEqual(model.mesh->GetBounds().Min(), {-1, 0, 0})) << "x is mirrored";
  // Counter-clockwise seen from +z in the file, so it faces +z; mirroring x keeps that, and
  // the computed normals agree with the winding.
  const auto& v = model.mesh->Vertices();
  const auto& t = model.mesh->Triangles(0);
  const Vector3 face = Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
  EXPECT_GT(Vector3::Dot(face, model.mesh->Normals()[t[0]]), 0);
  EXPECT_GT(Vector3::Dot(face, Vector3::kForward), 0);
}

TEST_F(ObjFiles, MissingLibraryIsOnlyAWarning) {
  const render::ObjModel model = render::ParseObj(
      "mtllib nowhere.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", "inline");
  // Faces with no material selected still get a sub-mesh of their own.
  EXPECT_EQ(model.mesh->SubMeshCount(), 1);
  EXPECT_NE(model.warnings.find("nowhere.mtl"), std::string::npos) << model.warnings;
  // The normal points along z, so mirroring x leaves it unchanged.
  EXPECT_TRUE(math::ApproxEqual(model.mesh->Normals()[0], {0, 0, 1}));
}

TEST_F(ObjFiles, BrokenFilesGiveClearErrors) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"missing vertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "missing vertex 9"},
      {"missing uv", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/4 2/4 3/4\n", "texture coordinate 4"},
      {"no faces", "v 0 0 0\n# nothing else\n", "has no faces"},
      {"empty", "", "has no faces"},
  };
  for (const Case& c : cases) {
    const auto path = Write(std::string(c.name) + ".obj", c.text);
    try {
      render::LoadObjFile(path);
      // Reached only if the load did not throw. It records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const render::AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
      // The message must carry the path as well as the cause, so that the user can tell which file
      // is broken.
      EXPECT_NE(what.find(path.string()), std::string::npos) << c.name << ": " << what;
    }
  }
  // A file that cannot be found raises the same error type as one with bad contents, so callers
  // need a single handler.
  EXPECT_THROW(render::LoadObjFile(dir_ / "absent.obj"), render::AssetError);
}

}  // namespace
