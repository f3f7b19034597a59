// render/mesh_renderer.h: the component that draws a mesh at its object's transform, each
// sub-mesh with the material of the same slot (sub-meshes without a material are skipped).
// Scenes, templates and the painting tools add it; the render system draws it.
#pragma once

#include <memory>

#include "render/renderer.h"

namespace render {

class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  Bounds WorldBounds() const override;
  void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace render
