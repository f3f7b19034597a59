/*
 * Turns the first collision with something paintable into one stamp. OnActivate arms the decal and
 * subscribes, OnCollision disarms it and paints through PaintAt, and both OnDeactivate and the
 * destructor end the subscription.
 */
#include "paint/paint_decal.h"

#include "engine/ref.h"
#include "engine/scene_object.h"
#include "physics/collider.h"
#include "physics/collision.h"
#include "physics/rigid_body.h"

namespace paint {

namespace {

// The paintable mesh of what was hit: on the touched collider's object, else on the object
// the collision names (the other body's).
PaintableMesh* PaintableOf(const physics::Collision& collision) {
  // front() needs at least one contact, which OnCollision checks before calling here.
  if (const physics::Collider* collider = collision.contacts.front().other_collider.Get())
    if (auto* mesh = collider->GetComponent<PaintableMesh>()) return mesh;
  const engine::SceneObject* object = collision.Object();
  return object ? object->GetComponent<PaintableMesh>() : nullptr;
}

}  // namespace

PaintDecal::~PaintDecal() {
  collisions_.Dispose();
}

std::int64_t PaintDecal::PaintAt(math::Vector3 point, math::Vector3 normal,
                                 PaintableMesh& paintable) {
  return paintable.Paint(style_, point, normal);
}

void PaintDecal::OnActivate() {
  waiting_ = true;
  // Done before the search for a body, so an early return below leaves no old subscription behind.
  collisions_.Dispose();
  auto* body = Owner().GetComponentInParent<physics::RigidBody>();
  if (!body) return;
  // The callback holds a reference instead of a bare this, so a call that comes after the decal is
  // gone finds null and does nothing.
  engine::Ref<PaintDecal> self(this);
  collisions_ = body->OnCollisionEnter().Subscribe([self](const physics::Collision& collision) {
    if (PaintDecal* decal = self.Get()) decal->OnCollision(collision);
  });
}

void PaintDecal::OnDeactivate() {
  collisions_.Dispose();
}

void PaintDecal::OnCollision(const physics::Collision& collision) {
  if (!waiting_ || !IsActiveAndEnabled() || collision.contacts.empty()) return;
  PaintableMesh* paintable = PaintableOf(collision);
  // Leaves waiting_ set, so a bounce off an unpaintable object does not use up the mark.
  if (!paintable) return;
  // Stays cleared even when the stamp changes no texels.
  waiting_ = false;
  const physics::ContactPoint& contact = collision.contacts.front();
  PaintAt(contact.point, contact.normal, *paintable);
}

}  // namespace paint
