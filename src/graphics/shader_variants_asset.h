// graphics/shader_variants_asset.h: the authored list of shader variants to compile ahead of
// time, as the shader warm-up helper holds it: the renderer's own variants, plus shaders by
// name with their keyword sets. Loaded as a configuration asset
// ({"type": "ShaderVariantsAsset", ...}).
#pragma once

#include <string>
#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "render/shader_variant_collection.h"

namespace Tidewell::GameGraphics {

// One variant: a registered or built-in shader by name and the keywords it is drawn with.
struct ShaderVariantEntry {
  std::string shader;
  std::vector<std::string> keywords;

  static void Describe(assets::Fields<ShaderVariantEntry>& f) {
    f.Add("shader", &ShaderVariantEntry::shader).Add("keywords", &ShaderVariantEntry::keywords);
  }
};

class ShaderVariantsAsset : public assets::ConfigAsset {
 public:
  bool builtins = true;  // every variant the renderer's own shaders draw with
  std::vector<ShaderVariantEntry> variants;

  // The collection to warm up. A shader name that is not registered is logged and skipped.
  render::ShaderVariantCollection Build() const;

  static void Describe(assets::Fields<ShaderVariantsAsset>& f) {
    f.Add("builtins", &ShaderVariantsAsset::builtins)
        .Add("variants", &ShaderVariantsAsset::variants);
  }
};

}  // namespace Tidewell::GameGraphics
