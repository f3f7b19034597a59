/*
 * Registers the vibration module's types from the inside out: the enum, the record with a field of
 * that enum, the configuration that lists those records and the component that holds the
 * configuration.
 */
#include "modules/vibrations/register_vibrations_types.h"

#include "modules/vibrations/vibrations_manager.h"

namespace Quenby::Common::Modules::Vibrations {

void RegisterVibrationsTypes(assets::Registry& registry) {
  // A kind added to HapticTypes needs an entry here and a case in VibrationPulses::For.
  registry.RegisterEnum<HapticTypes>({{"Selection", HapticTypes::Selection},
                                      {"Success", HapticTypes::Success},
                                      {"Warning", HapticTypes::Warning},
                                      {"Failure", HapticTypes::Failure},
                                      {"LightImpact", HapticTypes::LightImpact},
                                      {"MediumImpact", HapticTypes::MediumImpact},
                                      {"HeavyImpact", HapticTypes::HeavyImpact},
                                      {"None", HapticTypes::None}});
  registry.RegisterRecord<VibrationInfo>("VibrationInfo");
  registry.RegisterRecord<VibrationsConfig>("VibrationsConfig");
  registry.RegisterComponent<VibrationsManager>("VibrationsManager");
}

}  // namespace Quenby::Common::Modules::Vibrations
