/*
 * Keeps a mesh's vertex streams and triangle lists in memory and copies them into one vertex
 * array, vertex buffer and index buffer when a draw needs them. Edits replace the data in memory
 * and raise version_; BindForDraw compares that with gpu_version_ and, when they differ,
 * validates, interleaves and uploads the whole mesh. Streams can be set in any order, because
 * their lengths are compared only in Validate. gpu_generation_ ties the GL names to the context
 * that made them, so names from a replaced context are forgotten rather than deleted.
 */
#include "render/mesh.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "logging/log.h"
#include "render/gl.h"
#include "render/gpu_context.h"

namespace render {
namespace {

// The interleaved vertex the shaders read: attribute locations 0 position, 1 normal, 2 first
// UV set, 3 second UV set, 4 colour (normalised bytes).
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float uv2[2];
  std::uint8_t color[4];
};
// 12 + 12 + 8 + 8 + 4 bytes, so no padding; the stride and the attribute offsets in BindForDraw
// rely on this layout.
static_assert(sizeof(GpuVertex) == 44);

}  // namespace

// Starts with one empty sub-mesh, so Triangles() with its default index 0 works on a new mesh.
Mesh::Mesh(std::string name) : name_(std::move(name)), submeshes_(1) {}

// The GPU fields and version_ keep their initial values, so the copy makes its own buffers at its
// first draw and the two meshes don't delete each other's.
Mesh::Mesh(const Mesh& other)
    : name_(other.name_),
      vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      uv2_(other.uv2_),
      colors_(other.colors_),
      submeshes_(other.submeshes_),
      bounds_(other.bounds_) {}

Mesh::~Mesh() {
  ReleaseGpu();
}

void Mesh::ReleaseGpu() {
  // GL reuses names, so deleting one from an earlier context could destroy an unrelated object of
  // the current one.
  if (gpu_generation_ != 0 && gpu_generation_ == GpuContext::Generation()) {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
  vbo_capacity_ = ibo_capacity_ = 0;
  gpu_generation_ = 0;
  gpu_version_ = 0;
}

void Mesh::SetVertices(std::vector<math::Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Bounds depend on positions alone, which is why the other setters leave them as they are.
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::vector<math::Vector3> normals) {
  normals_ = std::move(normals);
  Touch();
}

void Mesh::SetUv(std::vector<math::Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}

void Mesh::SetUv2(std::vector<math::Vector2> uv) {
  uv2_ = std::move(uv);
  Touch();
}

void Mesh::SetColors(std::vector<math::Color32> colors) {
  colors_ = std::move(colors);
  Touch();
}

void Mesh::SetSubMeshCount(int count) {
  // Shrinking drops the triangles of the removed sub-meshes; a count of 0 or less becomes 1.
  submeshes_.resize(count < 1 ? 1 : static_cast<std::size_t>(count));
  Touch();
}

const std::vector<std::uint32_t>& Mesh::Triangles(int submesh) const {
  if (submesh < 0 || submesh >= SubMeshCount())
    throw std::out_of_range("mesh '" + name_ + "': no sub-mesh " + std::to_string(submesh));
  return submeshes_[static_cast<std::size_t>(submesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
  if (submesh < 0) throw std::out_of_range("mesh '" + name_ + "': negative sub-mesh index");
  // Grows on demand: setting sub-mesh 2 of a mesh that has one makes three, with sub-mesh 1 left
  // empty.
  if (submesh >= SubMeshCount()) submeshes_.resize(static_cast<std::size_t>(submesh) + 1);
  submeshes_[static_cast<std::size_t>(submesh)] = std::move(indices);
  Touch();
}

std::vector<std::uint32_t> Mesh::AllTriangles() const {
  std::vector<std::uint32_t> all;
  for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

int Mesh::TriangleCount() const {
  std::size_t n = 0;
  for (const auto& s : submeshes_) n += s.size();
  return static_cast<int>(n / 3);
}

void Mesh::RecalculateNormals() {
  std::vector<math::Vector3> normals(vertices_.size());
  const std::uint32_t count = static_cast<std::uint32_t>(vertices_.size());
  for (const auto& s : submeshes_) {
    // The bound i + 2 leaves out an incomplete triangle at the end of a list.
    for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
      const std::uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
      // Skips bad indices instead of failing, so this can run on data that Validate would reject.
      if (a >= count || b >= count || c >= count) continue;
      // Not normalised: larger faces weigh more.
      const math::Vector3 n =
          math::Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  }
  // Normalising waits until all sub-meshes are summed, so a vertex shared between two of them gets
  // one smooth normal.
  for (auto& n : normals) n = n.Normalized();
  normals_ = std::move(normals);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  math::Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = math::Vector3::Min(lo, v);
    hi = math::Vector3::Max(hi, v);
  }
  // No Touch here: bounds are not part of the GPU copy, so a change to them needs no upload.
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  submeshes_.assign(1, {});
  bounds_ = Bounds{};
  Touch();
}

std::string Mesh::Validate() const {
  const std::size_t n = vertices_.size();
  auto stream = [&](std::size_t size, const char* what) -> std::string {
    // An empty stream is valid because BindForDraw fills in a default for it; with 4 vertices, 0
    // or 4 normals pass and 3 are reported.
    if (size == 0 || size == n) return {};
    return std::string(what) + " has " + std::to_string(size) + " entries for " +
           std::to_string(n) + " vertices";
  };
  for (auto problem :
       {stream(normals_.size(), "the normal stream"), stream(uv_.size(), "the first UV set"),
        stream(uv2_.size(), "the second UV set"), stream(colors_.size(), "the colour stream")})
    if (!problem.empty()) return problem;
  for (std::size_t s = 0; s < submeshes_.size(); ++s) {
    const auto& indices = submeshes_[s];
    if (indices.size() % 3 != 0)
      return "sub-mesh " + std::to_string(s) + " has " + std::to_string(indices.size()) +
             " indices, not a multiple of 3";
    for (std::uint32_t index : indices)
      if (index >= n)
        return "sub-mesh " + std::to_string(s) + " uses vertex " + std::to_string(index) + " of " +
               std::to_string(n);
  }
  return {};
}

// Counts the indices of the sub-meshes before this one, matching the order in which AllTriangles
// joins them for upload. With lists of 6 and 3 indices, sub-mesh 1 starts at byte 24 and sub-mesh
// 2 at byte 36.
std::size_t Mesh::IndexByteOffset(int submesh) const {
  std::size_t offset = 0;
  for (int i = 0; i < submesh && i < SubMeshCount(); ++i)
    offset += submeshes_[static_cast<std::size_t>(i)].size();
  return offset * sizeof(std::uint32_t);
}

bool Mesh::BindForDraw() {
  if (!GpuContext::Available()) return false;
  if (gpu_generation_ != GpuContext::Generation()) {
    // Names of an earlier context mean nothing in this one.
    vao_ = vbo_ = ibo_ = 0;
    // With a capacity of 0 the new buffers get their storage from glBufferData; an old capacity
    // would lead to glBufferSubData on a buffer that has none.
    vbo_capacity_ = ibo_capacity_ = 0;
    // version_ starts at 1 and rises, so 0 differs from it and forces an upload.
    gpu_version_ = 0;
    gpu_generation_ = GpuContext::Generation();
  }
  if (gpu_version_ != version_) {
    if (const std::string problem = Validate(); !problem.empty()) {
      // gpu_version_ stays behind while the data is invalid, so each draw validates again; this
      // check keeps the same error from being logged every time.
      if (reported_version_ != version_) {
        logging::LogError("mesh '" + name_ + "' cannot be drawn: " + problem);
        reported_version_ = version_;
      }
      return false;
    }
    if (!vao_) {
      glGenVertexArrays(1, &vao_);
      glGenBuffers(1, &vbo_);
      glGenBuffers(1, &ibo_);
      // The vertex array must be bound first, since it records the index buffer binding and the
      // attribute layout. Each glVertexAttribPointer call also captures the buffer bound to
      // GL_ARRAY_BUFFER at that moment.
      glBindVertexArray(vao_);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
      const GLsizei stride = sizeof(GpuVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, uv2)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    } else {
      glBindVertexArray(vao_);
      // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which the
      // vertex upload below writes through.
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    std::vector<GpuVertex> data(vertices_.size());
    // Validate has passed, so each stream is either empty or as long as vertices_, and the
    // indexing below stays in range.
    const auto& uv2 = uv2_.empty() ? uv_ : uv2_;
    for (std::size_t i = 0; i < data.size(); ++i) {
      GpuVertex& v = data[i];
      v.position[0] = vertices_[i].x, v.position[1] = vertices_[i].y,
      v.position[2] = vertices_[i].z;
      const math::Vector3 n = normals_.empty() ? math::Vector3::kUp : normals_[i];
      v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
      const math::Vector2 t = uv_.empty() ? math::Vector2{} : uv_[i];
      v.uv[0] = t.x, v.uv[1] = t.y;
      const math::Vector2 t2 = uv2.empty() ? math::Vector2{} : uv2[i];
      v.uv2[0] = t2.x, v.uv2[1] = t2.y;
      const math::Color32 c = colors_.empty() ? math::Color32{255, 255, 255, 255} : colors_[i];
      v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    }
    const std::size_t vbytes = data.size() * sizeof(GpuVertex);
    // Grow only: dynamic meshes (particles, UI batches) refill the same buffer each frame.
    if (vbytes > vbo_capacity_) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), data.data(), GL_DYNAMIC_DRAW);
      vbo_capacity_ = vbytes;
    } else if (vbytes > 0) {
      // Overwrites the front of the buffer: after 100 vertices (4400 bytes), 60 vertices write
      // 2640. The old tail is not read, as every index is below the current vertex count.
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), data.data());
    }
    const std::vector<std::uint32_t> indices = AllTriangles();
    const std::size_t ibytes = indices.size() * sizeof(std::uint32_t);
    if (ibytes > ibo_capacity_) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), indices.data(),
                   GL_DYNAMIC_DRAW);
      ibo_capacity_ = ibytes;
    } else if (ibytes > 0) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), indices.data());
    }
    // Set only after both uploads, so later calls with unchanged data just bind the vertex array.
    gpu_version_ = version_;
    return true;
  }
  glBindVertexArray(vao_);
  return true;
}

}  // namespace render
