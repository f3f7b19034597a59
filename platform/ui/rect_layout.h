// ui/rect_layout.h: what a rect transform's anchors, pivot, anchored position, size delta and
// offsets mean: its rectangle, the local position its anchors give it inside the parent's
// rectangle, its world corners, and the conversions between screen points and its local
// space (through a camera, or straight onto the screen for overlay canvases). The canvases,
// graphics, layout groups and event system call these; game code does too.
//
// A rect transform's local x and y follow its anchors: they are written from the anchored
// position whenever the layout runs or a conversion here is asked. Move rect objects with
// SetAnchoredPosition (or the offsets), not with SetLocalPosition.
#pragma once

#include <array>

#include "engine/transform.h"
#include "math/rect.h"
#include "math/vector2.h"
#include "math/vector3.h"

namespace render {
class Camera;
}

namespace ui {

// The rectangle of rt in its own local space: the pivot is at (0, 0). A rect transform whose
// parent has no rectangle measures its anchors against an empty rectangle at the parent's
// origin, so its size is its size delta.
math::Rect GetRect(const engine::RectTransform& rt);

// The parent's rectangle when the parent is a rect transform, else none (false).
bool ParentRect(const engine::RectTransform& rt, math::Rect& out);

// The local position (x, y) that the anchors give rt inside its parent's rectangle; z is kept.
math::Vector3 AnchoredLocalPosition(const engine::RectTransform& rt);

// Writes the anchored local positions of rt's rect ancestors and of rt, top down.
void SyncLocalPositions(engine::RectTransform& rt);
// Writes the anchored local positions of the whole subtree under (and including) root.
void SyncSubtree(engine::RectTransform& root);

// The four corners of the rectangle in world space: bottom-left, top-left, top-right,
// bottom-right.
std::array<math::Vector3, 4> GetWorldCorners(engine::RectTransform& rt);
// The same in the object's local space.
std::array<math::Vector3, 4> GetLocalCorners(const engine::RectTransform& rt);

// A screen point (pixels, origin bottom-left) as a world point on the plane of rt: through
// camera's ray, or straight along +z when camera is null (overlay canvases, where world
// units are screen pixels). False when the ray misses the plane.
bool ScreenPointToWorldPointInRectangle(engine::RectTransform& rt, math::Vector2 screen,
                                        const render::Camera* camera, math::Vector3& world);
// The same point in rt's local space (x, y).
bool ScreenToLocalInRect(engine::RectTransform& rt, math::Vector2 screen,
                         const render::Camera* camera, math::Vector2& local);
// True when the screen point falls inside rt's rectangle.
bool RectContainsScreenPoint(engine::RectTransform& rt, math::Vector2 screen,
                             const render::Camera* camera = nullptr);
// A world point as a screen point: through camera, or its x and y when camera is null.
math::Vector2 WorldToScreenPoint(const render::Camera* camera, const math::Vector3& world);

// The object's rect transform, or null when it carries a plain transform.
engine::RectTransform* AsRect(engine::Transform& t);

}  // namespace ui
