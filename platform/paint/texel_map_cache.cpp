/*
 * Keeps a list of baked maps still in use and hands out a matching one before baking another. The
 * list holds weak references only, so the callers own the maps, and each lookup first drops
 * entries whose map or mesh is gone.
 */
#include "paint/texel_map_cache.h"

#include <algorithm>
#include <vector>

namespace paint {

namespace {

struct Entry {
  std::weak_ptr<const MeshData> mesh;  // compared by identity, so a freed mesh never matches
  int width;
  int height;
  std::weak_ptr<const TexelMap> map;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

std::shared_ptr<const TexelMap> SharedTexelMap(const std::shared_ptr<const MeshData>& mesh,
                                               int width, int height) {
  auto& entries = Entries();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const Entry& e) { return e.map.expired() || e.mesh.expired(); }),
                entries.end());
  for (const Entry& e : entries) {
    if (e.width != width || e.height != height || e.mesh.lock() != mesh) continue;
    if (auto map = e.map.lock()) return map;
  }
  // Bake may throw; the entry is added afterwards, so a failed bake leaves the list unchanged.
  auto map = std::make_shared<const TexelMap>(TexelMap::Bake(*mesh, width, height));
  entries.push_back({mesh, width, height, map});
  return map;
}

}  // namespace paint
