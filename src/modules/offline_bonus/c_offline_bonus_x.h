// modules/offline_bonus/c_offline_bonus_x.h: the offline bonus module's contract in
// Modules::All(). A caller keeps GetCurrentTime() when the player leaves and later asks for
// the bonus of the absence since then: the callback receives it at once, always exactly once.
#pragma once

#include <functional>
#include <tuple>

#include "frame/contract.h"
#include "rx/reactive_command.h"

namespace Quenby::Common::Modules::OfflineBonus {

// (reference time from GetCurrentTime, rate per second, what receives the bonus)
using BonusRequest = std::tuple<float, float, std::function<void(float)>>;
using BonusRequestDouble = std::tuple<float, double, std::function<void(double)>>;

class COfflineBonusX : public Contract<COfflineBonusX> {
 public:
  rx::ReactiveCommand<BonusRequest> GenerateBonus;              // input
  rx::ReactiveCommand<BonusRequestDouble> GenerateBonusDouble;  // input, in double precision

  // Whole seconds on the device's clock since boot (halves round to even); wall-clock
  // changes do not move it.
  float GetCurrentTime() const;
};

}  // namespace Quenby::Common::Modules::OfflineBonus
