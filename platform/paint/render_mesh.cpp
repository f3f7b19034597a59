/*
 * Converts render meshes to paint geometry and remembers the results, so that repeated calls can
 * return the same object. Entries hold weak pointers only: the cache keeps neither the mesh nor
 * its data alive.
 */
#include "paint/render_mesh.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "render/mesh.h"

namespace paint {

namespace {

struct Converted {
  std::weak_ptr<render::Mesh> mesh;  // by identity; a freed mesh never matches
  std::uint64_t version;
  std::weak_ptr<const MeshData> data;
};

std::vector<Converted>& Conversions() {
  static std::vector<Converted> conversions;
  return conversions;
}

}  // namespace

std::shared_ptr<const MeshData> PaintMeshOf(const std::shared_ptr<render::Mesh>& mesh) {
  if (!mesh) throw std::invalid_argument("mesh renderer without a mesh");
  auto& conversions = Conversions();
  // Entries with either side gone are removed first, which keeps the list from growing with dead
  // meshes.
  conversions.erase(
      std::remove_if(conversions.begin(), conversions.end(),
                     [](const Converted& c) { return c.mesh.expired() || c.data.expired(); }),
      conversions.end());
  for (const Converted& c : conversions) {
    // A changed version skips the entry, so an edited mesh is converted anew while holders of the
    // old data keep it.
    if (c.version != mesh->Version() || c.mesh.lock() != mesh) continue;
    if (auto data = c.data.lock()) return data;
  }
  if (const std::string problem = mesh->Validate(); !problem.empty())
    throw std::invalid_argument("mesh '" + mesh->Name() + "': " + problem);
  auto data = std::make_shared<MeshData>();
  data->positions = mesh->Vertices();
  data->normals = mesh->Normals();
  data->uvs = mesh->Uv2().empty() ? mesh->Uv() : mesh->Uv2();
  data->indices = mesh->AllTriangles();
  conversions.push_back({mesh, mesh->Version(), data});
  return data;
}

}  // namespace paint
