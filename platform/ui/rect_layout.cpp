/*
 * Works out rectangles and positions from anchors and maps screen points onto them. GetRect and
 * ParentRect call each other up the parent chain until a parent has no rect transform, so nothing
 * is cached and a size follows any change above it. World corners and screen conversions first
 * sync the local positions of the chain, since the matrices they use depend on them; containment
 * then tests the local point against GetRect.
 */
#include "ui/rect_layout.h"

#include <cmath>
#include <vector>

#include "engine/scene_object.h"
#include "render/camera.h"

namespace ui {

engine::RectTransform* AsRect(engine::Transform& t) {
  return t.IsRect() ? static_cast<engine::RectTransform*>(&t) : nullptr;
}

namespace {
const engine::RectTransform* RectParent(const engine::RectTransform& rt) {
  engine::SceneObject* parent = rt.Owner().Parent();
  if (!parent) return nullptr;
  engine::Transform& t = parent->GetTransform();
  return t.IsRect() ? static_cast<const engine::RectTransform*>(&t) : nullptr;
}
}  // namespace

bool ParentRect(const engine::RectTransform& rt, math::Rect& out) {
  const engine::RectTransform* parent = RectParent(rt);
  if (!parent) return false;
  out = GetRect(*parent);
  return true;
}

math::Rect GetRect(const engine::RectTransform& rt) {
  math::Rect parent;
  math::Vector2 parent_size{0, 0};
  if (ParentRect(rt, parent)) parent_size = parent.Size();
  // Anchors stretch the size with the parent and the size delta is added. With a parent 200 wide,
  // anchors 0 to 1 and a delta of -20, the width is 180; a pivot of 0.5 then puts the left edge at
  // -90.
  const math::Vector2 size =
      math::Vector2::Scale(parent_size, rt.AnchorMax() - rt.AnchorMin()) + rt.SizeDelta();
  return {-rt.Pivot().x * size.x, -rt.Pivot().y * size.y, size.x, size.y};
}

math::Vector3 AnchoredLocalPosition(const engine::RectTransform& rt) {
  math::Rect parent;
  const math::Vector3 current = rt.LocalPosition();
  if (!ParentRect(rt, parent)) return {rt.AnchoredPosition().x, rt.AnchoredPosition().y, current.z};
  const math::Vector2 span = rt.AnchorMax() - rt.AnchorMin();
  // The pivot picks the reference point between the two anchors. For anchors 0.25 and 0.75 with
  // pivot 0.5 it is 0.5: in a parent spanning -100 to 100 that is x = 0, and an anchored x of 10
  // gives 10.
  const math::Vector2 anchor = rt.AnchorMin() + math::Vector2::Scale(span, rt.Pivot());
  const math::Vector2 reference =
      parent.Position() + math::Vector2::Scale(parent.Size(), anchor) + rt.AnchoredPosition();
  return {reference.x, reference.y, current.z};
}

namespace {
void SyncOne(engine::RectTransform& rt) {
  // A root rect transform (a canvas, or a lone rect object) keeps the position it was given.
  if (!RectParent(rt)) return;
  const math::Vector3 p = AnchoredLocalPosition(rt);
  if (p != rt.LocalPosition()) rt.SetLocalPosition(p);
}
}  // namespace

void SyncLocalPositions(engine::RectTransform& rt) {
  std::vector<engine::RectTransform*> chain;
  // The climb ends at the first ancestor with a plain transform; rect transforms above that one
  // are not written.
  for (engine::RectTransform* r = &rt; r; r = const_cast<engine::RectTransform*>(RectParent(*r)))
    chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) SyncOne(**it);
}

void SyncSubtree(engine::RectTransform& root) {
  SyncOne(root);
  // A child with a plain transform is skipped together with everything below it.
  for (engine::SceneObject* child : root.Owner().Children())
    if (engine::RectTransform* r = AsRect(child->GetTransform())) SyncSubtree(*r);
}

std::array<math::Vector3, 4> GetLocalCorners(const engine::RectTransform& rt) {
  const math::Rect r = GetRect(rt);
  return {math::Vector3{r.XMin(), r.YMin(), 0}, math::Vector3{r.XMin(), r.YMax(), 0},
          math::Vector3{r.XMax(), r.YMax(), 0}, math::Vector3{r.XMax(), r.YMin(), 0}};
}

std::array<math::Vector3, 4> GetWorldCorners(engine::RectTransform& rt) {
  SyncLocalPositions(rt);
  std::array<math::Vector3, 4> corners = GetLocalCorners(rt);
  const math::Matrix4x4 m = rt.LocalToWorldMatrix();
  for (auto& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

bool ScreenPointToWorldPointInRectangle(engine::RectTransform& rt, math::Vector2 screen,
                                        const render::Camera* camera, math::Vector3& world) {
  SyncLocalPositions(rt);
  const math::Matrix4x4 m = rt.LocalToWorldMatrix();
  const math::Vector3 origin_on_plane = m.MultiplyPoint3x4({0, 0, 0});
  math::Vector3 normal = m.MultiplyVector({0, 0, 1});
  // The matrix can flatten the z axis, for example with a z scale of 0. There is then no normal to
  // intersect with.
  if (normal.SqrMagnitude() == 0) return false;
  normal = normal.Normalized();
  // Without a camera the ray starts one unit before the plane's origin in z, so on an untilted
  // rectangle the distance is 1 and the hit keeps the screen x and y.
  math::Vector3 ray_origin{screen.x, screen.y, origin_on_plane.z - 1.0f};
  math::Vector3 ray_direction{0, 0, 1};
  if (camera) {
    const render::Ray ray = camera->ScreenPointToRay(screen);
    ray_origin = ray.origin;
    ray_direction = ray.direction;
  }
  const float denominator = math::Vector3::Dot(normal, ray_direction);
  // A ray almost parallel to the plane would make the division below blow up.
  if (std::fabs(denominator) < 1e-6f) return false;
  const float distance = math::Vector3::Dot(normal, origin_on_plane - ray_origin) / denominator;
  // A hit behind the camera is a miss. The overlay ray's start is arbitrary, so on a tilted
  // rectangle a negative distance is still a valid hit.
  if (camera && distance < 0) return false;
  world = ray_origin + ray_direction * distance;
  return true;
}

bool ScreenToLocalInRect(engine::RectTransform& rt, math::Vector2 screen,
                         const render::Camera* camera, math::Vector2& local) {
  math::Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rt, screen, camera, world)) return false;
  const math::Vector3 p = rt.WorldToLocalMatrix().MultiplyPoint3x4(world);
  local = {p.x, p.y};
  return true;
}

bool RectContainsScreenPoint(engine::RectTransform& rt, math::Vector2 screen,
                             const render::Camera* camera) {
  math::Vector2 local;
  if (!ScreenToLocalInRect(rt, screen, camera, local)) return false;
  return GetRect(rt).Contains(local);
}

math::Vector2 WorldToScreenPoint(const render::Camera* camera, const math::Vector3& world) {
  if (!camera) return {world.x, world.y};
  const math::Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace ui
