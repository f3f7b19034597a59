// gui/gui_popup_tweener.h: pops a list of elements up from a smaller scale with an
// overshooting ease, all starting at once, each later element taking longer (0.5, 0.7,
// 0.9 ... seconds with the defaults). GuiController's PopupTweener animation opens with it.
#pragma once

#include <vector>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "frame/multicast_delegate.h"
#include "math/vector3.h"
#include "tween/tween_runner.h"

namespace Tidewell::Gui {

class GuiPopupTweener : public engine::Behaviour {
 public:
  float animationTime = 0.5f;         // the first element's tween, seconds
  float delayBetweenElements = 0.2f;  // added for each further element
  float startScale = 0.3f;            // the factor an element starts from
  std::vector<engine::Ref<engine::Transform>> elements;
  // Raised once for each element whose tween completes (or is cancelled).
  Tidewell::Common::MulticastDelegate<void()> EffectEnded;

  // Cancels the running tweens (each ends at its element's own scale), then pops every
  // element that is active in the hierarchy.
  void StartOpenTween();
  // Ends the running tweens at once, each element at its own scale.
  void CancelTween();

  template <class T>
  static void Describe(assets::Fields<T>& f) {
    f.Add("animationTime", &GuiPopupTweener::animationTime)
        .Add("delayBetweenElements", &GuiPopupTweener::delayBetweenElements)
        .Add("startScale", &GuiPopupTweener::startScale)
        .Add("elements", &GuiPopupTweener::elements);
  }

 protected:
  void OnDeactivate() override { CancelTween(); }

 private:
  float _time = 0;
  std::vector<tween::TweenHandle> _tweens;
};

}  // namespace Tidewell::Gui
