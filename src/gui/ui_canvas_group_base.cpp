/*
 * Reads and drives the alpha of one canvas group, which is found or added on first need. Showing
 * and hiding set the alpha at once, while a cross-fade runs as a routine that moves it a step each
 * frame until it is close to the goal. SetVisible does not stop a running fade, which goes on from
 * the new alpha.
 */
#include "gui/ui_canvas_group_base.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "frame/tidewell_log.h"

namespace Tidewell::UI {

namespace {
std::string TransitionName(UICanvasGroupBase::TransitionType type) {
  switch (type) {
    case UICanvasGroupBase::TransitionType::MoveTowards:
      return "MoveTowards";
    case UICanvasGroupBase::TransitionType::Lerp:
      return "Lerp";
  }
  return std::to_string(static_cast<int>(type));  // a value without a name
}
}  // namespace

engine::RectTransform* UICanvasGroupBase::ThisRectTransform() {
  if (!_rectTransform) _rectTransform = BaseSceneObject::ThisRectTransform();
  return _rectTransform.Get();
}

// The result is kept in m_CanvasGroup, so the search and the adding happen once. Even a query such
// as InTransition may add the component.
ui::CanvasGroup& UICanvasGroupBase::CanvasGroup() {
  if (ui::CanvasGroup* group = m_CanvasGroup.Get()) return *group;
  ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>();
  if (!group) group = &Owner().AddComponent<ui::CanvasGroup>();
  m_CanvasGroup = group;
  return *group;
}

bool UICanvasGroupBase::Visible() {
  // The comparison is strict so that a group hidden at the hide alpha, say 0.2, does not count as
  // visible.
  return Owner().ActiveSelf() && CanvasGroup().Alpha() > m_HideAlpha;
}

bool UICanvasGroupBase::InTransition() {
  const float alpha = CanvasGroup().Alpha();
  return Owner().ActiveSelf() && alpha > m_HideAlpha && alpha < 1;
}

void UICanvasGroupBase::SetVisible(bool value, bool affectRaycasts, bool hideCompletely) {
  ui::CanvasGroup& group = CanvasGroup();
  group.SetAlpha(value ? 1.0f : (hideCompletely ? 0.0f : m_HideAlpha));
  if (affectRaycasts) group.SetBlocksRaycasts(value);
}

engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        std::function<void()> finished) {
  return CrossFadeAlpha(to, speed, delay, TransitionType::MoveTowards, std::move(finished));
}

engine::RoutineHandle UICanvasGroupBase::CrossFadeAlpha(float to, float speed, float delay,
                                                        TransitionType transitionType,
                                                        std::function<void()> finished) {
  // Two fades would pull the same alpha in different directions. A fade stopped here never runs
  // its finished callback.
  StopAllRoutines();
  return StartRoutine(Fade(to, speed, delay, transitionType, std::move(finished)));
}

engine::Routine UICanvasGroupBase::Fade(float to, float speed, float delay, TransitionType type,
                                        std::function<void()> finished) {
  if (delay > 0) {
    co_await engine::WaitSeconds(delay);
  } else {
    co_await engine::NextFrame();
  }
  for (;;) {
    ui::CanvasGroup& group = CanvasGroup();
    const float alpha = group.Alpha();
    // Lerp covers only part of the gap each frame and might never land exactly, so a gap of 0.01
    // counts as arrival and the exact value is set.
    if (std::fabs(alpha - to) <= 0.01f) {
      group.SetAlpha(to);
      // The callback may despawn this controller, which stops this routine: touch nothing
      // after it.
      if (finished) finished();
      co_return;
    }
    const float step = speed * static_cast<float>(engine::Engine::Current().DeltaTime());
    float next = 0;
    if (type == TransitionType::MoveTowards) {
      // At speed 2 and frames of 0.02 s the step is 0.04, so going from 0 to 1 takes about 25
      // frames. The last step lands on the goal instead of passing it.
      next = std::fabs(to - alpha) <= step ? to : alpha + (to > alpha ? step : -step);
    } else if (type == TransitionType::Lerp) {
      // Here the step is a share of the remaining gap: with 0.04, alpha goes 0, 0.04, 0.0784, ever
      // slower. The clamp keeps a long frame from overshooting.
      next = alpha + (to - alpha) * std::fmin(1.0f, std::fmax(0.0f, step));
    } else {
      Tidewell::Utils::TidewellLog::LogErrorFormat("Invalid transition type {0}",
                                                   TransitionName(type));
    }
    group.SetAlpha(next);
    co_await engine::NextFrame();
  }
}

}  // namespace Tidewell::UI
