/*
 * Pops the listed elements up with tweens whose handles it keeps, so that a new start or a
 * deactivation can finish the old ones.
 */
#include "gui/gui_popup_tweener.h"

#include "tween/tweens.h"

namespace Tidewell::Gui {

void GuiPopupTweener::CancelTween() {
  // Taken out first: a kill raises EffectEnded, and a handler may start new tweens meanwhile.
  auto running = std::move(_tweens);
  _tweens.clear();
  for (auto& t : running) t.Kill(true);
}

void GuiPopupTweener::StartOpenTween() {
  CancelTween();
  _time = animationTime;
  for (const auto& ref : elements) {
    engine::Transform* element = ref.Get();
    if (!element || !element->Owner().ActiveInHierarchy()) continue;
    // Read after CancelTween, which puts back elements in mid-tween; otherwise a half-grown scale
    // would become the final one.
    const math::Vector3 final_scale = element->LocalScale();
    element->SetLocalScale(final_scale * startScale);
    engine::Ref<engine::Transform> target(element);
    _tweens.push_back(tween::ScaleTo(*element, final_scale, _time)
                          .SetEase(tween::Ease::OutBack)
                          .OnComplete([this, target, final_scale] {
                            if (target) target->SetLocalScale(final_scale);
                            EffectEnded();
                          }));
    _time += delayBetweenElements;
  }
}

}  // namespace Tidewell::Gui
