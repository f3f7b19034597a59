// render/renderer.h: the base of components that draw (mesh renderers, particle systems):
// their materials, one per sub-mesh, shared with other renderers or owned; visibility; and
// the list of active renderers the render system walks. Game code gets a renderer's own
// material with Material() (a copy named "<name> (Instance)" made on first use) and the
// shared one with SharedMaterial().
#pragma once

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "math/matrix4x4.h"
#include "render/bounds.h"

namespace render {

class Material;
class Mesh;
struct CameraView;

// One mesh draw, collected per camera and sorted by queue.
struct DrawItem {
  Mesh* mesh = nullptr;
  int submesh = 0;
  render::Material* material = nullptr;
  math::Matrix4x4 model = math::Matrix4x4::Identity();
  int queue = 0;
  int sorting_order = 0;
  float distance = 0.0f;  // from the camera, along its forward axis
};

class Renderer : public engine::Behaviour {
 public:
  ~Renderer() override;

  // ---- materials, one per sub-mesh. A destroyed material reads as null.
  // The material of slot 0 as the renderer holds it (its own copy, once it has one).
  std::shared_ptr<render::Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<render::Material> material);
  std::vector<std::shared_ptr<render::Material>> SharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> materials);
  // This renderer's own material of slot 0: made on first use as a copy of the shared one,
  // named "<name> (Instance)", and used from then on. Null when slot 0 is empty.
  std::shared_ptr<render::Material> Material();
  // Own copies of every slot.
  std::vector<std::shared_ptr<render::Material>> Materials();
  // Sets slot 0 as this renderer's own material (no copy is made later).
  void SetMaterial(std::shared_ptr<render::Material> material);
  int MaterialCount() const { return static_cast<int>(slots_.size()); }

  // Order among draws of the same queue; lower first.
  int SortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }
  // True when some camera drew it in the last frame it rendered.
  bool IsVisible() const { return visible_; }
  // World-space box around what it draws.
  virtual Bounds WorldBounds() const = 0;

  // Active and enabled renderers, in activation order. An entry reads null when its renderer
  // was deactivated while the list was being walked.
  static const std::vector<Renderer*>& ActiveRenderers();

  // ---- for the render system
  // Adds this renderer's draws for the camera (already known to see WorldBounds()).
  virtual void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) = 0;
  void SetVisible(bool visible) { visible_ = visible; }

 protected:
  Renderer() = default;
  // Subclasses that override these call the base first.
  void OnActivate() override;
  void OnDeactivate() override;
  // The usable material of a slot (null when missing or destroyed).
  render::Material* SlotMaterial(int slot) const;

 private:
  struct Slot {
    std::shared_ptr<render::Material> material;
    bool owned = false;  // the renderer's own copy
  };
  std::shared_ptr<render::Material> OwnCopy(Slot& slot);
  void Unregister();

  std::vector<Slot> slots_;
  int sorting_order_ = 0;
  bool visible_ = false;
  bool registered_ = false;
  std::size_t registry_slot_ = 0;  // its index in the list of active renderers
};

}  // namespace render
