// gui/label_popup_fx.h: pops a label in (from startScale to 1 with an overshoot), holds it
// for showDuration seconds and pops it out (to 0), deactivating its object at the end. Runs on
// every activation of the object (a "+50" over the coin counter).
#pragma once

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "tween/tween_runner.h"

namespace Quenby::Common::Modules::UI {

class LabelPopupFx : public engine::Behaviour {
 public:
  float animationTime = 0.5f;
  float showDuration = 1.0f;
  float startScale = 0.3f;

  void ShowFx();
  void HideFx();

  static void Describe(assets::Fields<LabelPopupFx>& f) {
    f.Add("animationTime", &LabelPopupFx::animationTime)
        .Add("showDuration", &LabelPopupFx::showDuration)
        .Add("startScale", &LabelPopupFx::startScale);
  }

 protected:
  void OnActivate() override { ShowFx(); }
  void OnDeactivate() override { _tween.Kill(); }

 private:
  engine::Routine HoldThenHide();
  tween::TweenHandle _tween;
};

}  // namespace Quenby::Common::Modules::UI
