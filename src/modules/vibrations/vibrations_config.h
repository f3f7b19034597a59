// modules/vibrations/vibrations_config.h: the vibrations the game plays by id, loaded from
// assets/configs/vibrations_config.json and held by the VibrationsManager.
#pragma once

#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"
#include "modules/vibrations/vibration_info.h"

namespace Quenby::Common::Modules::Vibrations {

class VibrationsConfig : public assets::ConfigAsset {
 public:
  std::vector<VibrationInfo> Vibrations;

  // The first entry with this id, or null.
  const VibrationInfo* Find(int id) const;

  static void Describe(assets::Fields<VibrationsConfig>& f) {
    f.Add("Vibrations", &VibrationsConfig::Vibrations);
  }
  // No id given twice (a second entry of an id could never be played).
  static void Check(const VibrationsConfig& config, const assets::RecordCheck& check);
};

}  // namespace Quenby::Common::Modules::Vibrations
