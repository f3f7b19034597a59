// game/components/clickable.h: a pointer-click receiver for templates: OnClick is executed on
// every click the event system delivers to its scene object (or a child without a receiver
// of its own). Nothing in the game's code uses it; templates may.
#pragma once

#include "engine/behaviour.h"
#include "rx/reactive_command.h"
#include "ui/pointer_events.h"

namespace Tidewell::Playkit::Components {

class Clickable : public engine::Behaviour, public ui::PointerClickHandler {
 public:
  rx::ReactiveCommand<> OnClick;

  void OnPointerClick(ui::PointerEvent&) override { OnClick.Execute(); }
};

}  // namespace Tidewell::Playkit::Components
