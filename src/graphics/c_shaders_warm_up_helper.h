// graphics/c_shaders_warm_up_helper.h: the shader warm-up helper's contract in Modules::All().
// The start-up waits for it, so the shaders are compiled before the loading screen ends;
// anyone may ask for another warm-up. Header-only, so the start-up can await it without the
// graphics library.
#pragma once

#include "frame/contract.h"
#include "rx/reactive_command.h"

namespace Tidewell::GameGraphics {

class CShadersWarmUpHelper : public Quenby::Common::Contract<CShadersWarmUpHelper> {
 public:
  rx::ReactiveCommand<> WarmUp;  // input: warm the helper's shaders up (once per helper)
};

}  // namespace Tidewell::GameGraphics
