/*
 * Converts OBJ text into a Mesh with one sub-mesh per material. LoadObjFile and ParseObj both go
 * through Parse, which runs tinyobjloader with LibraryReader supplying the material libraries and
 * hands the result to Convert. Convert checks the indices, merges equal corners into shared
 * vertices and changes the handedness. Broken geometry or a failed parse throws AssetError, while
 * an unread material library only adds to the model's warnings.
 */
#include "render/obj_loader.h"

#include <tiny_obj_loader.h>

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "render/errors.h"

namespace render {
namespace {

// Material libraries are looked up next to the OBJ file; a missing one is only a warning.
class LibraryReader : public tinyobj::MaterialReader {
 public:
  explicit LibraryReader(std::filesystem::path dir) : dir_(std::move(dir)) {}
  bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                  std::map<std::string, int>* map, std::string* warn, std::string* err) override {
    // ParseObj passes an empty folder, since text in memory has no place to look for libraries.
    if (dir_.empty()) {
      *warn += "material library '" + name + "' not read (no folder)\n";
      return false;
    }
    std::ifstream in(dir_ / name);
    if (!in) {
      *warn += "material library '" + name + "' not found\n";
      return false;
    }
    tinyobj::LoadMtl(map, materials, &in, warn, err);
    return true;
  }

 private:
  std::filesystem::path dir_;
};

// OBJ indexes positions, normals and UVs separately, while Mesh has one index per vertex. Each
// distinct (v, vn, vt) triple therefore becomes one output vertex: a cube corner shared by three
// faces with different normals yields three vertices.
ObjModel Convert(const tinyobj::attrib_t& attrib, const std::vector<tinyobj::shape_t>& shapes,
                 const std::vector<tinyobj::material_t>& materials, const std::string& name) {
  auto fail = [&](const std::string& what) { throw AssetError("OBJ " + name + ": " + what); };
  const int positions = static_cast<int>(attrib.vertices.size() / 3);
  const int normals = static_cast<int>(attrib.normals.size() / 3);
  const int texcoords = static_cast<int>(attrib.texcoords.size() / 2);

  std::vector<math::Vector3> out_positions, out_normals;
  std::vector<math::Vector2> out_uv;
  std::map<std::tuple<int, int, int>, std::uint32_t> unique;  // (v, vn, vt) -> vertex
  std::map<int, std::vector<std::uint32_t>> by_material;      // ordered by first use below
  std::vector<int> material_order;
  bool all_normals = true;

  for (const auto& shape : shapes) {
    const auto& mesh = shape.mesh;
    std::size_t offset = 0;
    for (std::size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
      const std::size_t count = mesh.num_face_vertices[f];
      if (count != 3) fail("face with " + std::to_string(count) + " corners after triangulation");
      if (offset + 3 > mesh.indices.size()) fail("face list shorter than its counts");
      // Faces without a material have id -1 and are grouped into a sub-mesh of their own.
      const int material = f < mesh.material_ids.size() ? mesh.material_ids[f] : -1;
      // by_material is sorted by id, so first use is recorded separately: faces using materials 2,
      // 0, 2 give the order 2, 0, and material 2 becomes sub-mesh 0. This must come before the
      // operator[] below, which creates the entry.
      if (!by_material.count(material)) material_order.push_back(material);
      auto& indices = by_material[material];
      std::uint32_t corner[3];
      for (int k = 0; k < 3; ++k) {
        const tinyobj::index_t& idx = mesh.indices[offset + static_cast<std::size_t>(k)];
        if (idx.vertex_index < 0 || idx.vertex_index >= positions)
          fail("face " + std::to_string(f + 1) + " uses missing vertex " +
               std::to_string(idx.vertex_index + 1));
        // Only the upper end is checked, because a negative index means the corner has no normal;
        // the same goes for texture coordinates below. A position is required, so its check covers
        // both ends.
        if (idx.normal_index >= normals)
          fail("face " + std::to_string(f + 1) + " uses missing normal " +
               std::to_string(idx.normal_index + 1));
        if (idx.texcoord_index >= texcoords)
          fail("face " + std::to_string(f + 1) + " uses missing texture coordinate " +
               std::to_string(idx.texcoord_index + 1));
        const auto key = std::make_tuple(idx.vertex_index, idx.normal_index, idx.texcoord_index);
        auto it = unique.find(key);
        if (it == unique.end()) {
          const auto v = static_cast<std::size_t>(idx.vertex_index) * 3;
          // Mirror x: right-handed to left-handed.
          out_positions.push_back(
              {-attrib.vertices[v], attrib.vertices[v + 1], attrib.vertices[v + 2]});
          if (idx.normal_index >= 0) {
            const auto n = static_cast<std::size_t>(idx.normal_index) * 3;
            out_normals.push_back(
                math::Vector3{-attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]}
                    .Normalized());
          } else {
            all_normals = false;
            // The placeholder keeps out_normals the same length as out_positions; likewise for UVs
            // below.
            out_normals.push_back({});
          }
          if (idx.texcoord_index >= 0) {
            const auto t = static_cast<std::size_t>(idx.texcoord_index) * 2;
            out_uv.push_back({attrib.texcoords[t], attrib.texcoords[t + 1]});
          } else {
            out_uv.push_back({});
          }
          // The new vertex was just appended, so its index is the size minus 1.
          it = unique.emplace(key, static_cast<std::uint32_t>(out_positions.size() - 1)).first;
        }
        corner[k] = it->second;
      }
      // Mirroring turns the winding around; reverse it back.
      indices.insert(indices.end(), {corner[0], corner[2], corner[1]});
      offset += 3;
    }
  }
  if (material_order.empty()) fail("has no faces");

  ObjModel model;
  model.mesh = std::make_shared<Mesh>(name);
  model.mesh->SetVertices(std::move(out_positions));
  model.mesh->SetUv(std::move(out_uv));
  model.mesh->SetSubMeshCount(static_cast<int>(material_order.size()));
  // Each id occurs once in material_order, so its index list can be moved out.
  for (std::size_t s = 0; s < material_order.size(); ++s) {
    const int id = material_order[s];
    model.mesh->SetTriangles(std::move(by_material[id]), static_cast<int>(s));
    model.material_names.push_back(
        id >= 0 && static_cast<std::size_t>(id) < materials.size() ? materials[id].name : "");
  }
  // A single corner without a normal discards all normals of the file and computes them afresh.
  // This has to follow SetVertices and SetTriangles, whose data RecalculateNormals reads.
  if (all_normals)
    model.mesh->SetNormals(std::move(out_normals));
  else
    model.mesh->RecalculateNormals();
  return model;
}

ObjModel Parse(std::istream& in, const std::string& name, const std::filesystem::path& dir) {
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn, err;
  LibraryReader reader(dir);
  // Triangulation is required, as Convert rejects any face that doesn't have 3 corners.
  const bool ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &reader,
                                   /*triangulate=*/true, /*default_vcols_fallback=*/false);
  // Error text counts as failure even when the parser returns true.
  if (!ok || !err.empty()) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    throw AssetError("OBJ " + name + ": " + (err.empty() ? "does not parse" : err));
  }
  ObjModel model = Convert(attrib, shapes, materials, name);
  model.warnings = std::move(warn);
  return model;
}

}  // namespace

ObjModel LoadObjFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("OBJ file '" + path.string() + "' cannot be opened");
  ObjModel model = Parse(in, "file '" + path.string() + "'", path.parent_path());
  // Until here the mesh bears the quoted path used in error messages; "props/crate.obj" ends up as
  // "crate".
  model.mesh->SetName(path.stem().string());
  return model;
}

ObjModel ParseObj(std::string_view text, std::string name) {
  std::istringstream in{std::string(text)};
  ObjModel model = Parse(in, "'" + name + "'", {});
  // The name is moved only now because Parse needed it for its error messages.
  model.mesh->SetName(std::move(name));
  return model;
}

}  // namespace render
