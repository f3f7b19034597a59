// gui/ui_canvas_group_base.h: a behaviour that owns a canvas group: whether the group counts
// as visible or in transition, showing and hiding it, and cross-fading its alpha over frames.
// The base of every GUI controller (gui/gui_controller_base.h).
#pragma once

#include <functional>

#include "assets/fields.h"
#include "common/base_scene_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "ui/canvas_group.h"

namespace Tidewell::UI {

class UICanvasGroupBase : public BaseSceneObject {
 public:
  enum class TransitionType : std::int32_t { MoveTowards = 0, Lerp = 1 };

  // The object's rect transform (cached), or null.
  engine::RectTransform* ThisRectTransform();
  // The canvas group set in the template; without one, the object's own (added if missing).
  ui::CanvasGroup& CanvasGroup();

  // Active itself and more opaque than the hide alpha.
  bool Visible();
  // Active itself and between the hide alpha and fully opaque.
  bool InTransition();

  // Alpha 1 when shown; hidden: 0, or the hide alpha unless hideCompletely. With
  // affectRaycasts the group also blocks pointer input exactly when shown.
  virtual void SetVisible(bool value, bool affectRaycasts, bool hideCompletely);

  // Fades the alpha to `to` at `speed` per second (MoveTowards) after `delay` seconds (at
  // least to the next frame), then runs `finished`. Stops every routine of this behaviour
  // first. Runs on game (scaled) frame time.
  engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay,
                                       std::function<void()> finished);
  engine::RoutineHandle CrossFadeAlpha(float to, float speed, float delay,
                                       TransitionType transitionType,
                                       std::function<void()> finished);

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    f.Add("m_HideAlpha", &UICanvasGroupBase::m_HideAlpha)
        .Add("m_CanvasGroup", &UICanvasGroupBase::m_CanvasGroup);
  }

 protected:
  float m_HideAlpha = 0;
  engine::Ref<ui::CanvasGroup> m_CanvasGroup;

 private:
  engine::Routine Fade(float to, float speed, float delay, TransitionType type,
                       std::function<void()> finished);

  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace Tidewell::UI
