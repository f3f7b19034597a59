/*
 * Keeps the first live canvas as the instance and decides in OnFrame whether the GUI accepts
 * input. Animators with both an "Open" and a "Close" state on layer 0 are cached, their progress
 * is polled, and the result, joined with the manual block flag, goes to this object's canvas
 * group.
 */
#include "gui/canvases/static_canvas.h"

#include <limits>

#include "animation/name_hash.h"
#include "engine/engine.h"

namespace Tidewell::Gui::Canvases {

namespace {
engine::Ref<StaticCanvas>& InstanceRef() {
  static engine::Ref<StaticCanvas> instance;
  return instance;
}
const std::int32_t kOpen = animation::NameHash("Open");
const std::int32_t kClose = animation::NameHash("Close");
}  // namespace

StaticCanvas* StaticCanvas::Instance() {
  return InstanceRef().Get();
}

math::Vector2 StaticCanvas::ReferenceResolution() {
  if (!_canvasScaler) _canvasScaler = GetComponent<ui::CanvasScaler>();
  return _canvasScaler ? _canvasScaler->ReferenceResolution() : math::Vector2{};
}

void StaticCanvas::OnCreate() {
  // A duplicate returns before CanvasBase::OnCreate, so it is neither registered nor marked
  // persistent.
  if (StaticCanvas* existing = Instance(); existing && existing != this) {
    Owner().GetEngine().Destroy(Owner());
    return;
  }
  InstanceRef() = this;
  CanvasBase::OnCreate();
}

ui::CanvasGroup* StaticCanvas::Group() {
  if (!canvasGroup) canvasGroup = GetComponent<ui::CanvasGroup>();
  return canvasGroup.Get();
}

void StaticCanvas::OnFrame() {
  CanvasBase::OnFrame();
  // The cache is rebuilt when the child count changes; that frame returns early, leaving the
  // group's interactable state as it was.
  if (Owner().ChildCount() != childCount) {
    childCount = Owner().ChildCount();
    currentAnimators.clear();
    for (animation::Animator* a : Owner().GetComponentsInChildren<animation::Animator>())
      if (a->HasState(0, kOpen) && a->HasState(0, kClose)) currentAnimators.emplace_back(a);
    return;
  }
  // In float, 1 - kEpsilon rounds to 1, so progress of 0.5 blocks input and 1.0 does not.
  constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
  bool blocked = _inputBlocked;
  for (const auto& ref : currentAnimators) {
    animation::Animator* a = ref.Get();
    if (!a || !a->IsActiveAndEnabled() || !a->Controller()) continue;
    const animation::StateInfo state = a->CurrentStateInfo(0);
    // A looping state has no end to wait for, and a zero or negative speed never advances to 1.
    if (state.loop || state.speed < kEpsilon) continue;
    if (state.short_name_hash != kOpen && state.short_name_hash != kClose) continue;
    if (state.normalized_time > kEpsilon && state.normalized_time < 1 - kEpsilon) {
      blocked = true;
      break;
    }
  }
  if (ui::CanvasGroup* group = Group()) group->SetInteractable(!blocked);
}

}  // namespace Tidewell::Gui::Canvases
