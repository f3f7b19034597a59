/*
 * Maps a value and a size to the handle's anchors, and a dragged pointer back to a value. Each
 * change of value, size, direction or handle ends in UpdateVisuals, which overwrites the handle's
 * anchors, offset and size delta. Dragging goes through DragTo into SetValue, so it obeys the same
 * clamping, steps and change test as a call from code.
 */
#include "ui/scrollbar.h"

#include <cmath>

#include "engine/scene_object.h"
#include "ui/rect_layout.h"

namespace ui {

namespace {
float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}
engine::RectTransform* Track(engine::RectTransform* handle) {
  if (!handle || !handle->Owner().Parent()) return nullptr;
  return AsRect(handle->Owner().Parent()->GetTransform());
}
}  // namespace

void Scrollbar::SetValue(float value) {
  value = Clamp01(value);
  // Snaps to the nearest of steps_ evenly spaced values: with 5 steps, 0.6 becomes round(2.4) / 4
  // = 0.5.
  if (steps_ > 1) value = std::round(value * (steps_ - 1)) / (steps_ - 1);
  const bool changed = value != value_;
  value_ = value;
  UpdateVisuals();
  if (changed) changed_.OnNext(value_);
}

void Scrollbar::SetSize(float size) {
  size_ = Clamp01(size);
  UpdateVisuals();
}

void Scrollbar::OnActivate() {
  Widget::OnActivate();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  engine::RectTransform* handle = handle_.Get();
  if (!handle) return;
  const int axis = Vertical() ? 1 : 0;
  // The handle travels over what its size leaves free. Value 0.25 and size 0.2 give anchors 0.2 to
  // 0.4; reversed, they are 0.6 to 0.8.
  float start = value_ * (1 - size_);
  if (Reversed()) start = 1 - start - size_;
  math::Vector2 min{0, 0}, max{1, 1};
  (axis == 0 ? min.x : min.y) = start;
  (axis == 0 ? max.x : max.y) = start + size_;
  handle->SetAnchorMin(min);
  handle->SetAnchorMax(max);
  handle->SetSizeDelta({0, 0});
  handle->SetAnchoredPosition({0, 0});
}

void Scrollbar::OnBeginDrag(PointerEvent& data) {
  // Cleared first, so a grab that can't be measured leaves no offset from an earlier drag.
  grab_offset_ = 0;
  engine::RectTransform* handle = handle_.Get();
  engine::RectTransform* track = Track(handle);
  if (!IsInteractable() || !track) return;
  math::Vector2 local;
  if (!ScreenToLocalInRect(*handle, data.press_position, nullptr, local)) return;
  const math::Rect r = GetRect(*handle);
  grab_offset_ = Vertical() ? local.y - r.Center().y : local.x - r.Center().x;
}

void Scrollbar::OnDrag(PointerEvent& data) {
  if (!IsInteractable()) return;
  DragTo(data.position);
}

void Scrollbar::DragTo(math::Vector2 screen) {
  engine::RectTransform* track = Track(handle_.Get());
  if (!track) return;
  math::Vector2 local;
  if (!ScreenToLocalInRect(*track, screen, nullptr, local)) return;
  const math::Rect r = GetRect(*track);
  const int axis = Vertical() ? 1 : 0;
  const float length = axis == 0 ? r.width : r.height;
  const float low = axis == 0 ? r.XMin() : r.YMin();
  const float travel = length * (1 - size_);
  // A handle as long as the track has nowhere to go; the value stays and the division is avoided.
  if (travel <= 0) return;
  const float centre = (axis == 0 ? local.x : local.y) - grab_offset_;
  float v = (centre - low - length * size_ * 0.5f) / travel;
  if (Reversed()) v = 1 - v;
  SetValue(v);
}

}  // namespace ui
