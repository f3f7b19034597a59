// gui/c_gui.h: the GUI manager's contract in Modules::All(). Screens are shown and closed
// through the IGuiManager it holds; the fade overlay between levels is driven by the two fade
// commands. Header-only, so managers can await it without the GUI framework's library.
#pragma once

#include <functional>
#include <utility>

#include "frame/contract.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Gui {

class IGuiManager;

// A fade request: its duration in seconds and what to run when it has finished (may be empty).
using FadeRequest = std::pair<float, std::function<void()>>;

class CGUI : public Quenby::Common::Contract<CGUI> {
 public:
  rx::ReactiveProperty<bool> IsFadeEffectBlocking{false};  // a fade-in also blocks input
  rx::ReactiveCommand<FadeRequest> DoFadeIn;               // input: fade the overlay in
  rx::ReactiveCommand<FadeRequest> DoFadeOut;              // input: fade the overlay out
  // The manager, set when it activates; null before. It lives as long as the GUI does.
  rx::ReactiveProperty<IGuiManager*> GuiManager{nullptr};
};

}  // namespace Tidewell::Gui
