// graphics/quality_config.h: the quality tiers and their rendering data, as authored in the
// quality configuration asset. The configuration manager publishes the asset (CConfig) and
// the quality manager applies the tier it chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/registry.h"

namespace Tidewell::GameGraphics {

enum class Quality : std::int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };

enum class GeneralDownsample : std::int32_t {
  Native = 0,
  Downsample2x2 = 1,  // half width and height
  Downsample4x4 = 2,  // quarter width and height
};

enum class AntiAliasing : std::int32_t {
  None = 1,
  Multisampling2x = 2,
  Multisampling4x = 4,
  Multisampling8x = 8,
};

enum class TargetFps : std::int32_t { Fps30 = 30, Fps60 = 60 };

// The rendering data of one tier.
// (The member keeps the name of its type, so the type is spelled in full.)
struct QualityData {
  ::Tidewell::GameGraphics::GeneralDownsample GeneralDownsample =
      ::Tidewell::GameGraphics::GeneralDownsample::Native;
  AntiAliasing GeneralAntiAliasing = AntiAliasing::None;
  TargetFps GeneralTargetFps = TargetFps::Fps30;
  bool PostProcessEnabled = true;

  static void Describe(assets::Fields<QualityData>& f) {
    f.Add("GeneralDownsample", &QualityData::GeneralDownsample)
        .Add("GeneralAntiAliasing", &QualityData::GeneralAntiAliasing)
        .Add("GeneralTargetFps", &QualityData::GeneralTargetFps)
        .Add("PostProcessEnabled", &QualityData::PostProcessEnabled);
  }
};

// One entry of the per-tier dictionary, keyed by the tier's name ("Low" ... "Ultra").
struct QualitySettingsEntry {
  std::string Key;
  QualityData Value;

  static void Describe(assets::Fields<QualitySettingsEntry>& f) {
    f.Add("Key", &QualitySettingsEntry::Key).Add("Value", &QualitySettingsEntry::Value);
  }
};

// The configuration asset: the data of every tier by tier name.
class QualityConfig : public assets::ConfigAsset {
 public:
  std::vector<QualitySettingsEntry> qualitySettingsDict;

  // The entry of that tier name, or null when the configuration has none.
  const QualityData* Find(const std::string& tier_name) const {
    for (const auto& entry : qualitySettingsDict)
      if (entry.Key == tier_name) return &entry.Value;
    return nullptr;
  }

  static void Describe(assets::Fields<QualityConfig>& f) {
    f.Add("qualitySettingsDict", &QualityConfig::qualitySettingsDict);
  }
};

// Makes the enums and records above known to configuration files.
void RegisterQualityConfigTypes(assets::Registry& registry);

}  // namespace Tidewell::GameGraphics
