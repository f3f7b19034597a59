#include "paint/paintable_mesh.h"

#include <exception>
#include <string>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "paint/mesh_source.h"
#include "paint/render_mesh.h"
#include "paint/texel_map_cache.h"
#include "render/mesh_renderer.h"

namespace paint {

void PaintableMesh::OnCreate() {
  Bake();
}

bool PaintableMesh::Bake() {
  const auto fail = [this](const std::string& why) {
    map_.reset();
    bake_failed_ = true;
    logging::LogError("paintable mesh '" + Name() + "': " + why);
    return false;
  };
  auto* texture = GetComponent<PaintableTexture>();
  if (!texture) return fail("no paintable texture on the object");
  texture_ = texture;
  try {
    std::shared_ptr<const MeshData> mesh;
    if (auto* source = GetComponent<MeshSource>()) {
      mesh = source->PaintMesh();
    } else if (auto* renderer = GetComponent<render::MeshRenderer>()) {
      mesh = PaintMeshOf(renderer->GetMesh());
    }
    if (!mesh) return fail("no mesh on the object");
    auto map = SharedTexelMap(mesh, texture->Width(), texture->Height());
    texture->Texture().SetSurfaceMask(map->SurfaceMask());
    mesh_ = std::move(mesh);
    map_ = std::move(map);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  bake_failed_ = false;
  return true;
}

bool PaintableMesh::IsBaked() const {
  const PaintableTexture* texture = texture_.Get();
  // The size alone is not enough: a texture resized and back has the map's size but no
  // surface mask, and would count its gutter and unmapped texels.
  return map_ && texture && map_->Width() == texture->Width() &&
         map_->Height() == texture->Height() &&
         texture->Texture().SurfaceMask() == map_->SurfaceMask();
}

std::int64_t PaintableMesh::Paint(const DecalStyle& style, math::Vector3 world_point,
                                  math::Vector3 world_normal) {
  if (!IsBaked() && (bake_failed_ || !Bake())) return 0;
  return StampDecal(texture_->Texture(), *map_, GetTransform().LocalToWorldMatrix(), style,
                    world_point, world_normal);
}

}  // namespace paint
