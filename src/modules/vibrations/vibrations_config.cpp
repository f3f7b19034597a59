/*
 * Finds a vibration by scanning the list for its id, and checks the list by comparing each entry
 * with those before it.
 */
#include "modules/vibrations/vibrations_config.h"

#include <string>

namespace Quenby::Common::Modules::Vibrations {

// The result points into Vibrations, so it must not be kept beyond a change to that vector.
const VibrationInfo* VibrationsConfig::Find(int id) const {
  for (const auto& vibration : Vibrations)
    if (vibration.id == id) return &vibration;
  return nullptr;
}

// Ids 1, 2, 1 are reported at /Vibrations/2/id, naming entry 0.
void VibrationsConfig::Check(const VibrationsConfig& config, const assets::RecordCheck& check) {
  for (std::size_t i = 0; i < config.Vibrations.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (config.Vibrations[i].id == config.Vibrations[j].id)
        check.Fail("/Vibrations/" + std::to_string(i) + "/id",
                   "id " + std::to_string(config.Vibrations[i].id) + " is already used by entry " +
                       std::to_string(j));
}

}  // namespace Quenby::Common::Modules::Vibrations
