/*
 * Binds the quality enums and records to the names that configuration files use for them.
 */
#include "graphics/quality_config.h"

namespace Tidewell::GameGraphics {

void RegisterQualityConfigTypes(assets::Registry& registry) {
  // The strings are separate from the enumerators, so renaming an enumerator leaves existing files
  // readable, while changing a string does not.
  registry.RegisterEnum<Quality>({{"Low", Quality::Low},
                                  {"Medium", Quality::Medium},
                                  {"High", Quality::High},
                                  {"Ultra", Quality::Ultra}});
  registry.RegisterEnum<GeneralDownsample>({{"Native", GeneralDownsample::Native},
                                            {"Downsample2x2", GeneralDownsample::Downsample2x2},
                                            {"Downsample4x4", GeneralDownsample::Downsample4x4}});
  // The values are sample counts, which is why None is 1 and not 0.
  registry.RegisterEnum<AntiAliasing>({{"None", AntiAliasing::None},
                                       {"Multisampling2x", AntiAliasing::Multisampling2x},
                                       {"Multisampling4x", AntiAliasing::Multisampling4x},
                                       {"Multisampling8x", AntiAliasing::Multisampling8x}});
  registry.RegisterEnum<TargetFps>({{"Fps30", TargetFps::Fps30}, {"Fps60", TargetFps::Fps60}});
  // Listed from the inside out: QualityConfig holds entries, and each entry holds a QualityData.
  registry.RegisterRecord<QualityData>("QualityData");
  registry.RegisterRecord<QualitySettingsEntry>("QualitySettingsEntry");
  registry.RegisterRecord<QualityConfig>("QualityConfig");
}

}  // namespace Tidewell::GameGraphics
