// ui/toggle.h: a toggle: a click of an interactable toggle flips its on state. Its value
// stream delivers the current state on subscription and every change. The graphic shown
// while on (a check mark) is enabled exactly when the toggle is on.
#pragma once

#include "engine/ref.h"
#include "rx/observable.h"
#include "rx/reactive_property.h"
#include "ui/widget.h"

namespace ui {

class Toggle : public Widget, public PointerClickHandler {
 public:
  bool IsOn() const { return is_on_.Value(); }
  void SetIsOn(bool on);
  rx::Observable<bool> ValueChanges() const { return is_on_.AsObservable(); }
  Graphic* OnGraphic() const { return on_graphic_.Get(); }
  void SetOnGraphic(Graphic* graphic);

  void OnPointerClick(PointerEvent& data) override;

 private:
  void ShowState();
  rx::ReactiveProperty<bool> is_on_{false};
  engine::Ref<Graphic> on_graphic_;
};

}  // namespace ui
