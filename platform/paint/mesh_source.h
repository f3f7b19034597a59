// paint/mesh_source.h: where a paintable mesh finds its geometry. Any component of a scene
// object can offer its mesh by implementing MeshSource (a renderer's mesh component or an
// adapter to one); MeshHolder is the plain component that just holds mesh data. Owned by
// platform/paint; the paintable-mesh component looks the source up on its own object.
#pragma once

#include <memory>

#include "engine/component.h"
#include "paint/mesh_data.h"

namespace paint {

class MeshSource {
 public:
  virtual ~MeshSource() = default;
  // The geometry to paint, in the object's local space; null when there is none.
  virtual std::shared_ptr<const MeshData> PaintMesh() const = 0;
};

class MeshHolder final : public engine::Component, public MeshSource {
 public:
  explicit MeshHolder(std::shared_ptr<const MeshData> mesh = nullptr) : mesh_(std::move(mesh)) {}

  // Replaces the mesh; a paintable mesh picks it up when it bakes next.
  void SetMesh(std::shared_ptr<const MeshData> mesh) { mesh_ = std::move(mesh); }
  std::shared_ptr<const MeshData> PaintMesh() const override { return mesh_; }

 private:
  std::shared_ptr<const MeshData> mesh_;
};

}  // namespace paint
