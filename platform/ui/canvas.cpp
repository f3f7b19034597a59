/*
 * Answers which canvas governs an object and fits root canvases to the screen. Being a root is not
 * stored but worked out by climbing the parents at each call, so it follows reparenting and
 * enabling at once; sorting order and scale factor depend on it. Activation registers the canvas
 * with the UI system, and deactivation takes it out.
 */
#include "ui/canvas.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "ui/rect_layout.h"
#include "ui/ui_system.h"

namespace ui {

namespace {
// Starts at the parent, so canvases on the object itself do not count.
Canvas* EnabledCanvasAbove(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = object.Parent(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}
}  // namespace

Canvas* Canvas::Of(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = &object; o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->Enabled()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const {
  return EnabledCanvasAbove(Owner()) == nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  while (Canvas* above = EnabledCanvasAbove(root->Owner())) root = above;
  return *root;
}

int Canvas::SortingOrder() const {
  if (override_sorting_ || IsRootCanvas()) return sorting_order_;
  return const_cast<Canvas*>(this)->RootCanvas().sorting_order_;
}

float Canvas::ScaleFactor() const {
  if (IsRootCanvas()) return scale_factor_;
  return const_cast<Canvas*>(this)->RootCanvas().scale_factor_;
}

bool Canvas::DrawsSeparately() const {
  return IsRootCanvas() || override_sorting_;
}

engine::RectTransform& Canvas::Rect() const {
  Owner().UseRectTransform(true);
  return static_cast<engine::RectTransform&>(Owner().GetTransform());
}

math::Rect Canvas::PixelRect() const {
  // Corners 0 and 2 are diagonal opposites, used as the minimum and maximum.
  const auto corners = GetWorldCorners(Rect());
  return math::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
}

void Canvas::DriveRootRect(int screen_width, int screen_height) {
  engine::RectTransform& rt = Rect();
  const float s = scale_factor_;
  const math::Vector2 half{screen_width * 0.5f, screen_height * 0.5f};
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  // With both anchors on one point the size delta is the whole size. On a 1920 x 1080 screen with
  // s = 2 it is 960 x 540, which the scale below brings back to full size.
  rt.SetSizeDelta({screen_width / s, screen_height / s});
  rt.SetAnchoredPosition(half);
  rt.SetLocalPosition({half.x, half.y, 0});
  rt.SetLocalRotation(math::Quaternion::Identity());
  rt.SetLocalScale({s, s, s});
}

void Canvas::UpdateAll() {
  if (UiSystem* system = UiSystem::Current()) system->RunLayout();
}

void Canvas::OnActivate() {
  Owner().UseRectTransform(true);
  UiSystem::Ensure(Owner().GetEngine()).Register(*this);
}

void Canvas::OnDeactivate() {
  // Uses Current, not Ensure, so deactivating never creates a UI system just to leave it.
  if (UiSystem* system = UiSystem::Current()) system->Unregister(*this);
}

}  // namespace ui
