/*
 * Gathers the triangles of marked scene objects and builds a navigation mesh from them once, at
 * the level's first activation. Walkable and obstacle markers feed the same triangle list, and
 * differ only in what an object without a collider contributes: its real mesh or its bounding box.
 * The authored types copy template values into the agent's and the mesh builder's settings, which
 * must happen before the geometry is collected.
 */
#include "authoring/nav_components.h"

#include <array>

#include "engine/scene_object.h"
#include "engine/transform.h"
#include "logging/log.h"
#include "nav/walkable_geometry.h"
#include "physics/collider.h"
#include "render/mesh.h"
#include "render/mesh_renderer.h"

namespace authoring {

namespace {

void AddBounds(nav::WalkableGeometry& out, const render::Bounds& b) {
  const math::Vector3 lo = b.Min(), hi = b.Max();
  // The bits of a corner's index choose its coordinates: 1 for x, 2 for y, 4 for z. Corner 5 is
  // therefore high x, low y, high z.
  std::array<math::Vector3, 8> c;
  for (int i = 0; i < 8; ++i)
    c[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  // Each row walks round the edge of one face, so p to r is a diagonal and splits the face into
  // two triangles.
  constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& f : kFaces) {
    const math::Vector3 &p = c[f[0]], &q = c[f[1]], &r = c[f[2]], &s = c[f[3]];
    // The rows do not share one winding, so each face is tested. For the top of a unit box, q - p
    // is (1, 0, 0) and r - p is (1, 0, 1); their cross product (0, -1, 0) opposes the outward (0,
    // 0.5, 0), so the swapped order is used.
    const math::Vector3 outward = (p + q + r + s) * 0.25f - b.center;
    // Wound so that Cross(q - p, r - p) points out of the box.
    if (math::Vector3::Dot(math::Vector3::Cross(q - p, r - p), outward) >= 0) {
      out.AddTriangle(p, q, r);
      out.AddTriangle(p, r, s);
    } else {
      out.AddTriangle(p, r, q);
      out.AddTriangle(p, s, r);
    }
  }
}

void AddTriangles(nav::WalkableGeometry& out, const render::MeshRenderer& renderer) {
  const auto& mesh = renderer.GetMesh();
  if (!mesh) return;
  const math::Matrix4x4 to_world = renderer.GetTransform().LocalToWorldMatrix();
  const auto& v = mesh->Vertices();
  const auto indices = mesh->AllTriangles();
  // Adding 2 to t, rather than subtracting from the size, keeps an empty list from wrapping round
  // the unsigned size. An incomplete last triple is ignored.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    out.AddTriangle(to_world.MultiplyPoint3x4(v[indices[t]]),
                    to_world.MultiplyPoint3x4(v[indices[t + 1]]),
                    to_world.MultiplyPoint3x4(v[indices[t + 2]]));
}

void Append(nav::WalkableGeometry& out, const nav::WalkableGeometry& more) {
  // Taken before the insertion, since the appended indices count from their own first vertex. With
  // 8 vertices already present, index 2 becomes 10.
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), more.vertices.begin(), more.vertices.end());
  for (int i : more.indices) out.indices.push_back(base + i);
}

template <class Marker, class Fallback>
void CollectMarked(nav::WalkableGeometry& out, const engine::SceneObject& root,
                   const nav::NavMeshSettings& settings, Fallback fallback) {
  for (const Marker* marker : root.GetComponentsInChildren<Marker>(true)) {
    const engine::SceneObject& object = marker->Owner();
    // A collider takes precedence over the drawn mesh, for both kinds of marker; the fallback runs
    // only for objects without one.
    if (object.GetComponent<physics::Collider>()) {
      Append(out, nav::CollectWalkableGeometry(object, settings));
    } else if (const auto* renderer = object.GetComponent<render::MeshRenderer>()) {
      fallback(out, *renderer);
    } else {
      logging::LogWarning("authoring: navigation marker '" + object.Name() +
                          "' has neither a collider nor a mesh renderer");
    }
  }
}

}  // namespace

void AuthoredNavAgent::Describe(assets::Fields<AuthoredNavAgent>& f) {
  f.Add("speed", &AuthoredNavAgent::speed_)
      .Add("acceleration", &AuthoredNavAgent::acceleration_)
      .Add("angularSpeed", &AuthoredNavAgent::angular_speed_)
      .Add("stoppingDistance", &AuthoredNavAgent::stopping_distance_)
      .Add("baseOffset", &AuthoredNavAgent::base_offset_)
      .Add("updateRotation", &AuthoredNavAgent::update_rotation_);
}

void AuthoredNavAgent::Apply() {
  SetSpeed(speed_);
  SetAcceleration(acceleration_);
  SetAngularSpeed(angular_speed_);
  SetStoppingDistance(stopping_distance_);
  SetBaseOffset(base_offset_);
  SetUpdateRotation(update_rotation_);
}

nav::WalkableGeometry CollectMarkedGeometry(const engine::SceneObject& root,
                                            const nav::NavMeshSettings& settings) {
  ApplyPendingValues();  // colliders and meshes below may not have taken their values yet
  nav::WalkableGeometry out;
  CollectMarked<NavWalkable>(out, root, settings, AddTriangles);
  CollectMarked<NavObstacle>(out, root, settings,
                             [](nav::WalkableGeometry& o, const render::MeshRenderer& r) {
                               // The box is aligned to the world axes, so a rotated obstacle can
                               // block more ground than its mesh covers.
                               AddBounds(o, r.WorldBounds());
                             });
  return out;
}

void LevelNavigation::Describe(assets::Fields<LevelNavigation>& f) {
  f.Add("agentRadius", &LevelNavigation::agent_radius_)
      .Add("agentHeight", &LevelNavigation::agent_height_)
      .Add("maxClimb", &LevelNavigation::max_climb_)
      .Add("maxSlope", &LevelNavigation::max_slope_)
      .Add("cellSize", &LevelNavigation::cell_size_)
      .Add("cellHeight", &LevelNavigation::cell_height_);
}

void LevelNavigation::Apply() {
  // Starting from the current settings preserves those that templates cannot write.
  nav::NavMeshSettings s = Settings();
  s.agent_radius = agent_radius_;
  s.agent_height = agent_height_;
  s.max_climb = max_climb_;
  s.max_slope = max_slope_;
  s.cell_size = cell_size_;
  s.cell_height = cell_height_;
  s.include_inactive = true;
  SetSettings(s);
}

void LevelNavigation::OnActivate() {
  if (built_) return;
  built_ = true;
  // Does nothing if the values were applied already. Otherwise it fills in the settings before
  // they are read for collecting the geometry.
  ApplyAuthored();
  BuildNavMesh(CollectMarkedGeometry(Owner(), Settings()));
}

}  // namespace authoring
