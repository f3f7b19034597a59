/*
 * Turns template values into collider, body and layer settings. Each Describe binds template keys
 * to members, and each Apply passes the members on to the physics base class or, for a layer, to
 * the owning object and the shared collision matrix. Sizes, radii and meshes that the physics
 * classes reject by throwing are logged through Refused, so one bad value does not end the loading
 * of the object.
 */
#include "authoring/physics_components.h"

#include <exception>

#include "authoring/scene_assets.h"
#include "engine/scene_object.h"
#include "logging/log.h"
#include "physics/layers.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"

namespace authoring {

namespace {
// Shared by the catch blocks below; `what` names the kind of component, so the log line tells
// which collider on which object kept its earlier setup.
void Refused(const engine::Component& c, const char* what, const std::exception& e) {
  logging::LogError(std::string("authoring: ") + what + " '" + c.Name() + "': " + e.what());
}
}  // namespace

void AuthoredBoxCollider::Describe(assets::Fields<AuthoredBoxCollider>& f) {
  f.Add("size", &AuthoredBoxCollider::size_).Add("center", &AuthoredBoxCollider::center_);
}

void AuthoredBoxCollider::Apply() {
  try {
    SetSize(size_);
  } catch (const std::exception& e) {
    Refused(*this, "box collider", e);
  }
  // Outside the try block, so the centre is set even when the size was refused.
  SetCenter(center_);
}

void AuthoredSphereCollider::Describe(assets::Fields<AuthoredSphereCollider>& f) {
  f.Add("radius", &AuthoredSphereCollider::radius_).Add("center", &AuthoredSphereCollider::center_);
}

void AuthoredSphereCollider::Apply() {
  try {
    SetRadius(radius_);
  } catch (const std::exception& e) {
    Refused(*this, "sphere collider", e);
  }
  SetCenter(center_);
}

void AuthoredMeshCollider::Describe(assets::Fields<AuthoredMeshCollider>& f) {
  f.Add("mesh", &AuthoredMeshCollider::mesh_);
}

void AuthoredMeshCollider::Apply() {
  std::shared_ptr<render::Mesh> mesh;
  // Stands as the message for the renderer branch, where nothing else writes a reason; in the
  // named branch SceneAssets::Mesh replaces it on failure.
  std::string problem = "no mesh renderer with a mesh on the object";
  if (!mesh_.empty()) {
    mesh = SceneAssets::Mesh(mesh_, &problem);
  } else if (auto* renderer = GetComponent<render::MeshRenderer>()) {
    // The renderer on the same object may not have taken over its own template values yet, and
    // GetMesh would then miss the authored mesh. The cast gives null for a renderer that was not
    // authored, whose mesh is used as it stands.
    if (auto* authored = dynamic_cast<AuthoredValues*>(renderer)) authored->ApplyAuthored();
    mesh = renderer->GetMesh();
  }
  if (!mesh) {
    logging::LogError("authoring: mesh collider '" + Name() + "': " + problem);
    return;
  }
  const auto triangles = mesh->AllTriangles();
  try {
    // Passes one triangle list covering the whole mesh, since the collider has no use for the
    // split into sub-meshes.
    SetMesh(mesh->Vertices(), {triangles.begin(), triangles.end()});
  } catch (const std::exception& e) {
    Refused(*this, "mesh collider", e);
  }
}

void AuthoredRigidBody::Describe(assets::Fields<AuthoredRigidBody>& f) {
  f.Add("mass", &AuthoredRigidBody::mass_)
      .Add("useGravity", &AuthoredRigidBody::use_gravity_)
      .Add("isKinematic", &AuthoredRigidBody::is_kinematic_)
      .Add("continuousCollision", &AuthoredRigidBody::continuous_)
      .Add("drag", &AuthoredRigidBody::drag_)
      .Add("angularDrag", &AuthoredRigidBody::angular_drag_);
}

void AuthoredRigidBody::Apply() {
  SetMass(mass_);
  SetUseGravity(use_gravity_);
  SetIsKinematic(is_kinematic_);
  SetContinuousCollisionDetection(continuous_);
  SetDrag(drag_);
  SetAngularDrag(angular_drag_);
}

void PhysicsLayer::Describe(assets::Fields<PhysicsLayer>& f) {
  f.Add("layer", &PhysicsLayer::layer_).Add("ignores", &PhysicsLayer::ignores_);
}

void PhysicsLayer::Apply() {
  const auto valid = [](int l) { return l >= 0 && l < physics::kLayerCount; };
  // A negative number, such as the default -1, leaves the object's layer alone without a message;
  // one that is too high is logged and leaves it alone too.
  if (layer_ >= 0) {
    if (valid(layer_))
      Owner().SetLayer(layer_);
    else
      logging::LogError("authoring: physics layer '" + Name() + "': no layer " +
                        std::to_string(layer_) + " (0 to 31)");
  }
  for (int other : ignores_) {
    if (!valid(other)) {
      logging::LogError("authoring: physics layer '" + Name() + "': no layer " +
                        std::to_string(other) + " to ignore (0 to 31)");
      continue;
    }
    // Must follow SetLayer above, because the pair is built from the layer the object has now.
    // With layer 8 and ignores {9, -2}, the pair 8 and 9 is set, and -2 is logged and skipped.
    physics::Layers::IgnoreCollision(Owner().Layer(), other);
  }
}

}  // namespace authoring
