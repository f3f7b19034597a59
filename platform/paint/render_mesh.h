// paint/render_mesh.h: paint geometry taken from the renderer's meshes, so an object that
// draws a mesh can be painted without a second copy of it. Owned by platform/paint; the
// paintable-mesh component uses it when its object has a mesh renderer and no MeshSource.
#pragma once

#include <memory>

#include "paint/mesh_data.h"

namespace render {
class Mesh;
}

namespace paint {

// The mesh's positions, normals, triangles of every sub-mesh and its second UV set (the
// first when the second is empty), as mesh data. Repeated calls for an unchanged mesh give
// the same data while any paintable still holds it, so equal meshes share their texel maps.
// Throws std::invalid_argument for a null mesh or one its own validation refuses.
std::shared_ptr<const MeshData> PaintMeshOf(const std::shared_ptr<render::Mesh>& mesh);

}  // namespace paint
