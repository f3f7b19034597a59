// paint/paint_decal.h: the component that gives a paint ball its mark: a colour, a shape
// texture and a scale (the decal box's width, height and depth in world units). While active
// it listens to the collisions of the rigid body on its object (or an ancestor) and, on the
// first one with an object that carries a paintable mesh, stamps itself there at the first
// contact point, oriented to the contact normal. It paints once per activation, so a pooled
// ball paints again after each spawn. PaintAt paints directly, without physics.
// Owned by platform/paint; templates and colour-scheme code set it up.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/behaviour.h"
#include "math/color.h"
#include "math/vector3.h"
#include "paint/decal_stamp.h"
#include "paint/paintable_mesh.h"
#include "paint/shape_texture.h"
#include "rx/disposable.h"

namespace physics {
struct Collision;
}

namespace paint {

class PaintDecal : public engine::Behaviour {
 public:
  PaintDecal() = default;
  explicit PaintDecal(DecalStyle style) : style_(std::move(style)) {}
  ~PaintDecal() override;

  math::Color Color() const { return style_.color; }
  void SetColor(math::Color color) { style_.color = color; }
  // The shape; null paints a solid disc.
  const std::shared_ptr<const ShapeTexture>& Texture() const { return style_.shape; }
  void SetTexture(std::shared_ptr<const ShapeTexture> shape) { style_.shape = std::move(shape); }
  math::Vector3 Scale() const { return style_.scale; }
  void SetScale(math::Vector3 scale) { style_.scale = scale; }
  const DecalStyle& Style() const { return style_; }

  // True until the decal has painted since its last activation.
  bool WaitingForHit() const { return waiting_; }

  // Stamps the decal onto `paintable` at a world point, given the surface's outward world
  // normal there. Returns the texels changed.
  std::int64_t PaintAt(math::Vector3 point, math::Vector3 normal, PaintableMesh& paintable);

 protected:
  void OnActivate() override;    // listens to the rigid body's collisions
  void OnDeactivate() override;  // stops listening

 private:
  void OnCollision(const physics::Collision& collision);

  DecalStyle style_;
  bool waiting_ = false;
  rx::Disposable collisions_;
};

}  // namespace paint
