// paint/paintable_mesh.h: the component that makes a scene object's mesh paintable. It finds
// the mesh (a MeshSource component, else the mesh of a mesh renderer: paint/render_mesh.h) and
// the paintable texture on its own object, bakes the texel map from the mesh's UVs at the
// texture's size (shared with every other paintable mesh of the same mesh data and size),
// hands the texture the map's surface mask (so counters count surface texels only) and
// stamps decals at world-space points.
// Owned by platform/paint; paint decals and tests call Paint, coverage code finds it on the
// objects it watches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "math/vector3.h"
#include "paint/decal_stamp.h"
#include "paint/mesh_data.h"
#include "paint/paintable_texture.h"
#include "paint/texel_map.h"
#include "paint/texture_size.h"

namespace paint {

class PaintableMesh : public engine::Behaviour {
 public:
  // Bakes the map as described above. Returns false, with an error in the log naming the
  // object, when the mesh source or the paintable texture is missing or the mesh is invalid;
  // painting then does nothing until a later Bake succeeds.
  bool Bake();
  // True when a map of the texture's current size is ready and the texture holds its surface
  // mask.
  bool IsBaked() const;
  // The baked map, or null before a successful bake.
  const TexelMap* Map() const { return map_.get(); }
  // The texture found at the last bake, or null.
  PaintableTexture* Texture() const { return texture_.Get(); }

  // Sizes the paintable texture for about `texels_per_metre` texels per metre of this
  // object's surface at its current world scale (see PaintTextureSizeFor), then bakes.
  // Returns false, with an error in the log, as Bake does.
  bool FitTexture(float texels_per_metre = kTexelsPerMetre);

  // Stamps a decal at a world point of this mesh, given the surface's world normal there
  // (see StampDecal). Bakes again first unless IsBaked (the texture changed size or lost the
  // map's surface mask since the last bake, or it was never baked). Returns the texels changed.
  std::int64_t Paint(const DecalStyle& style, math::Vector3 world_point,
                     math::Vector3 world_normal);

 protected:
  void OnCreate() override;  // bakes, so the first hit does not wait for it

 private:
  // The mesh to paint: the MeshSource's, else the mesh renderer's; null when there is none.
  // Throws as PaintMeshOf does.
  std::shared_ptr<const MeshData> FindMesh() const;
  // Forgets the map, logs why, and keeps painting from retrying; returns false.
  bool Fail(const std::string& why);

  std::shared_ptr<const MeshData> mesh_;  // kept alive as long as the map made from it
  std::shared_ptr<const TexelMap> map_;
  engine::Ref<PaintableTexture> texture_;
  bool bake_failed_ = false;  // the last bake failed: painting does not retry by itself
};

}  // namespace paint
