/*
 * Ties a mesh, its texel map and the paint texture of one object together so that decals can be
 * stamped on it. Bake gathers the three and gives the texture the map's mask; Paint checks that
 * they still match, bakes again if not, and then stamps. A failed bake drops the map and sets a
 * flag that stops Paint from trying again on each hit, until Bake or FitTexture is called directly
 * and succeeds.
 */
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
  auto* texture = GetComponent<PaintableTexture>();
  if (!texture) return Fail("no paintable texture on the object");
  texture_ = texture;
  try {
    std::shared_ptr<const MeshData> mesh = FindMesh();
    if (!mesh) return Fail("no mesh on the object");
    auto map = SharedTexelMap(mesh, texture->Width(), texture->Height());
    texture->Texture().SetSurfaceMask(map->SurfaceMask());
    // Stored only after the steps that can throw.
    mesh_ = std::move(mesh);
    map_ = std::move(map);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  bake_failed_ = false;
  return true;
}

std::shared_ptr<const MeshData> PaintableMesh::FindMesh() const {
  // A MeshSource wins even when it returns null; the renderer's mesh is not tried then.
  if (auto* source = GetComponent<MeshSource>()) return source->PaintMesh();
  if (auto* renderer = GetComponent<render::MeshRenderer>())
    return PaintMeshOf(renderer->GetMesh());
  return nullptr;
}

bool PaintableMesh::FitTexture(float texels_per_metre) {
  auto* texture = GetComponent<PaintableTexture>();
  try {
    // With no mesh or texture nothing is resized, and the Bake below reports what is missing.
    if (const auto mesh = FindMesh(); mesh && texture) {
      const TextureSize size =
          PaintTextureSizeFor(*mesh, GetTransform().LossyScale(), texels_per_metre);
      // SetSize wipes the paint, so a texture that already has the right size is left alone.
      if (size.width != texture->Width() || size.height != texture->Height())
        texture->SetSize(size.width, size.height);
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return Bake();
}

bool PaintableMesh::Fail(const std::string& why) {
  map_.reset();
  bake_failed_ = true;
  logging::LogError("paintable mesh '" + Name() + "': " + why);
  return false;
}

// Masks are compared by pointer, so an equal copy does not pass.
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
