// game/managers/c_rate_us.h: the rate-us prompt's contract in App::Common(). The game flow asks
// for the check when the next level's lobby is shown after a won level; the settings menu
// asks for the dialog directly. Header-only.
#pragma once

#include "frame/contract.h"
#include "rx/reactive_command.h"

namespace Tidewell::Playkit::Managers {

class CRateUs : public Quenby::Common::Contract<CRateUs> {
 public:
  rx::ReactiveCommand<> RateUs;       // input: show the rate-us dialog now
  rx::ReactiveCommand<> RateUsCheck;  // input: show it if this level is due
};

}  // namespace Tidewell::Playkit::Managers
