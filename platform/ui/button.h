// ui/button.h: a button: a click (press and release on it without a drag) of an
// interactable button emits on its click stream. The pointer handlers are virtual so a
// subclass can extend press, release, exit and click (calling the base to keep the click).
#pragma once

#include "rx/observable.h"
#include "rx/subject.h"
#include "rx/unit.h"
#include "ui/widget.h"

namespace ui {

class Button : public Widget, public PointerClickHandler {
 public:
  // Emits once per click of the button while it is interactable.
  rx::Observable<rx::Unit> Clicks() const { return clicked_.AsObservable(); }
  // Clicks it from code (the same rules as a pointer click).
  void Press();

  void OnPointerClick(PointerEvent& data) override;

 private:
  rx::Subject<rx::Unit> clicked_;
};

}  // namespace ui
