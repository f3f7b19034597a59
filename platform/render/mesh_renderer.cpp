/*
 * Turns a mesh and its transform into draw items, one for each sub-mesh that has both a material
 * and indices. Nothing is drawn here: the items carry raw mesh and material pointers, so both must
 * outlive the list.
 */
#include "render/mesh_renderer.h"

#include "engine/transform.h"
#include "render/camera_view.h"
#include "render/material.h"
#include "render/mesh.h"

namespace render {

Bounds MeshRenderer::WorldBounds() const {
  const math::Matrix4x4 model = GetTransform().LocalToWorldMatrix();
  // Without a mesh, the bounds shrink to the object's own position.
  if (!mesh_) return Bounds{model.MultiplyPoint3x4({}), {}};
  return mesh_->GetBounds().Transformed(model);
}

void MeshRenderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
  if (!mesh_ || mesh_->VertexCount() == 0) return;
  const math::Matrix4x4 model = GetTransform().LocalToWorldMatrix();
  const math::Vector3 centre = mesh_->GetBounds().Transformed(model).center;
  // Depth along the view direction, not straight-line distance; it is negative behind the camera.
  const float distance = math::Vector3::Dot(centre - view.position, view.forward);
  for (int s = 0; s < mesh_->SubMeshCount(); ++s) {
    render::Material* material = SlotMaterial(s);
    if (!material || mesh_->IndexCount(s) == 0) continue;
    out.push_back(DrawItem{mesh_.get(), s, material, model, material->RenderQueue(), SortingOrder(),
                           distance});
  }
}

}  // namespace render
