// render/mesh.h: triangle meshes: vertex streams (positions, normals, two UV sets, colours),
// triangle lists per sub-mesh (one material each), bounds, and their GPU buffers. Made by the
// primitive generators, the OBJ loader, particle and UI batching, and by game code; drawn by
// mesh renderers and Graphics::DrawMeshNow. Shared as std::shared_ptr<Mesh>.
//
// Winding: a triangle (a, b, c) faces the side from which its corners turn clockwise, which in
// our left-handed space is the side Cross(b - a, c - a) points to. Back faces are culled.
// UV (0, 0) is the bottom-left texel of a texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/color32.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "render/bounds.h"

namespace render {

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");
  ~Mesh();
  Mesh(const Mesh& other);  // copies the data, not the GPU buffers
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // ---- vertex streams; each is empty or has one entry per vertex
  const std::vector<math::Vector3>& Vertices() const { return vertices_; }
  void SetVertices(std::vector<math::Vector3> vertices);  // also recomputes the bounds
  const std::vector<math::Vector3>& Normals() const { return normals_; }
  void SetNormals(std::vector<math::Vector3> normals);
  const std::vector<math::Vector2>& Uv() const { return uv_; }  // first UV set
  void SetUv(std::vector<math::Vector2> uv);
  // Second UV set: a layout where no two triangles share texels (paint textures use it).
  // When empty, the first set stands in for it.
  const std::vector<math::Vector2>& Uv2() const { return uv2_; }
  void SetUv2(std::vector<math::Vector2> uv);
  const std::vector<math::Color32>& Colors() const { return colors_; }  // empty: white
  void SetColors(std::vector<math::Color32> colors);
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  // ---- triangles: three vertex indices per triangle, per sub-mesh
  int SubMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void SetSubMeshCount(int count);  // at least 1; new sub-meshes are empty
  const std::vector<std::uint32_t>& Triangles(int submesh = 0) const;
  void SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
  std::vector<std::uint32_t> AllTriangles() const;  // every sub-mesh, in order
  int TriangleCount() const;                        // over all sub-meshes

  // Normals as the normalised sum of the face normals around each vertex.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }  // in the mesh's own space
  void Clear();                                        // no vertices, one empty sub-mesh

  // What is wrong with the data (an index out of range, streams of the wrong length, an index
  // count that is not a multiple of 3); empty when the mesh can be drawn.
  std::string Validate() const;
  // Changes with every edit; the GPU copy is refreshed when it differs.
  std::uint64_t Version() const { return version_; }

  // ---- for the renderer: uploads changed data and binds the vertex array. False without a
  // GL context or when Validate() fails (logged once per version).
  bool BindForDraw();
  std::size_t IndexByteOffset(int submesh) const;  // where the sub-mesh's indices start
  int IndexCount(int submesh) const { return static_cast<int>(Triangles(submesh).size()); }

 private:
  void Touch() { ++version_; }
  void ReleaseGpu();

  std::string name_;
  std::vector<math::Vector3> vertices_;
  std::vector<math::Vector3> normals_;
  std::vector<math::Vector2> uv_;
  std::vector<math::Vector2> uv2_;
  std::vector<math::Color32> colors_;
  std::vector<std::vector<std::uint32_t>> submeshes_;
  Bounds bounds_;
  std::uint64_t version_ = 1;

  // GPU copy
  std::uint64_t gpu_generation_ = 0;
  std::uint64_t gpu_version_ = 0;
  std::uint64_t reported_version_ = 0;  // the last invalid version that was logged
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t vbo_capacity_ = 0, ibo_capacity_ = 0;
};

}  // namespace render
