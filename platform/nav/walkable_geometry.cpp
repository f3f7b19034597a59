/*
 * Turns the colliders under a root into one list of world-space triangles. CollectWalkableGeometry
 * filters the colliders and passes each one that is left to AddCollider, which picks the shape by
 * dynamic_cast and appends to the shared output; a collider of another type adds nothing. Boxes,
 * spheres and capsules go through AddBox, which settles the winding, while mesh triangles keep
 * their index order.
 */
#include "nav/walkable_geometry.h"

#include <algorithm>
#include <array>

#include "engine/transform.h"
#include "math/matrix4x4.h"
#include "physics/character_controller.h"
#include "physics/mesh_collider.h"
#include "physics/primitive_colliders.h"
#include "physics/rigid_body.h"

namespace nav {
namespace {

// A box in the collider's local space: each face as two triangles turned outwards.
void AddBox(WalkableGeometry& out, const math::Matrix4x4& to_world, const math::Vector3& center,
            const math::Vector3& half) {
  std::array<math::Vector3, 8> corners;
  // Bits 0, 1 and 2 of i choose the positive x, y and z side, so corner 5 (binary 101) is +x, -y,
  // +z. kFaces depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    const math::Vector3 local{center.x + ((i & 1) ? half.x : -half.x),
                              center.y + ((i & 2) ? half.y : -half.y),
                              center.z + ((i & 4) ? half.z : -half.z)};
    corners[i] = to_world.MultiplyPoint3x4(local);
  }
  const math::Vector3 middle = to_world.MultiplyPoint3x4(center);
  // Corner indices of each face, around its edge.
  constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    const math::Vector3 &a = corners[f[0]], &b = corners[f[1]], &c = corners[f[2]],
                        &d = corners[f[3]];
    // The rows of kFaces are not all wound the same way and a mirroring transform flips them, so
    // each face is tested against the direction from the box's middle to its own.
    const math::Vector3 outward = (a + b + c + d) * 0.25f - middle;
    // Wound so that Cross(b - a, c - a) points away from the box, whatever the scale's sign.
    if (math::Vector3::Dot(math::Vector3::Cross(b - a, c - a), outward) >= 0) {
      out.AddTriangle(a, b, c);
      out.AddTriangle(a, c, d);
    } else {
      out.AddTriangle(a, c, b);
      out.AddTriangle(a, d, c);
    }
  }
}

void AddCollider(WalkableGeometry& out, const physics::Collider& collider) {
  const math::Matrix4x4 to_world = collider.GetTransform().LocalToWorldMatrix();
  const math::Vector3 center = collider.Center();
  if (auto* box = dynamic_cast<const physics::BoxCollider*>(&collider)) {
    AddBox(out, to_world, center, box->Size() * 0.5f);
  } else if (auto* sphere = dynamic_cast<const physics::SphereCollider*>(&collider)) {
    const float r = sphere->Radius();
    AddBox(out, to_world, center, {r, r, r});
  } else if (auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(&collider)) {
    const float r = capsule->Radius();
    // The half height never drops below the radius: radius 0.5 with height 2 gives 1, with height
    // 0.6 it gives 0.5, a cube.
    const float h = std::max(capsule->Height() * 0.5f, r);
    math::Vector3 half{r, r, r};
    if (capsule->Direction() == physics::Axis::X) half.x = h;
    if (capsule->Direction() == physics::Axis::Y) half.y = h;
    if (capsule->Direction() == physics::Axis::Z) half.z = h;
    AddBox(out, to_world, center, half);
  } else if (auto* mesh = dynamic_cast<const physics::MeshCollider*>(&collider)) {
    const auto& v = mesh->Vertices();
    const auto& i = mesh->Indices();
    // Comparing t + 2 with the size skips an incomplete last triple and also holds for an empty
    // list, where size() - 2 would wrap around.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3)
      out.AddTriangle(to_world.MultiplyPoint3x4(v[i[t]] + center),
                      to_world.MultiplyPoint3x4(v[i[t + 1]] + center),
                      to_world.MultiplyPoint3x4(v[i[t + 2]] + center));
  }
}

}  // namespace

WalkableGeometry CollectWalkableGeometry(const engine::SceneObject& root,
                                         const NavMeshSettings& settings) {
  WalkableGeometry out;
  for (const physics::Collider* c :
       root.GetComponentsInChildren<physics::Collider>(settings.include_inactive)) {
    if (!c->Enabled() || dynamic_cast<const physics::CharacterController*>(c)) continue;
    // The shift is defined only for layers 0 to 31.
    if ((settings.layer_mask & (1u << c->Owner().Layer())) == 0) continue;
    // The body may sit on a parent object; a disabled or kinematic one does not exclude the
    // collider.
    const physics::RigidBody* body = c->Owner().GetComponentInParent<physics::RigidBody>();
    if (body && body->Enabled() && !body->IsKinematic()) continue;
    AddCollider(out, *c);
  }
  return out;
}

}  // namespace nav
