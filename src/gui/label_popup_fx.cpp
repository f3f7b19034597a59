/*
 * Chains the effect through callbacks: the scale-in tween's completion starts a coroutine, and the
 * end of that wait starts the scale-out.
 */
#include "gui/label_popup_fx.h"

#include "engine/scene_object.h"
#include "tween/tweens.h"

namespace Quenby::Common::Modules::UI {

void LabelPopupFx::ShowFx() {
  _tween.Kill();
  engine::Transform& t = GetTransform();
  t.SetLocalScale({startScale, startScale, startScale});
  _tween = tween::ScaleTo(t, 1.0f, animationTime).SetEase(tween::Ease::OutBack).OnComplete([this] {
    if (IsActiveAndEnabled()) StartRoutine(HoldThenHide());
  });
}

engine::Routine LabelPopupFx::HoldThenHide() {
  co_await engine::WaitSeconds(showDuration);
  HideFx();
}

void LabelPopupFx::HideFx() {
  // Both scale tweens share _tween, so killing it first keeps them from driving the scale
  // together.
  _tween.Kill();
  _tween = tween::ScaleTo(GetTransform(), 0.0f, animationTime)
               .SetEase(tween::Ease::InBack)
               .OnComplete([this] { Owner().SetActive(false); });
}

}  // namespace Quenby::Common::Modules::UI
