/*
 * Turns the authored variant list into a new collection on each call: the built-in variants first
 * if asked for, then each entry whose shader name can be found.
 */
#include "graphics/shader_variants_asset.h"

#include "frame/tidewell_log.h"
#include "render/shader.h"

namespace Tidewell::GameGraphics {

render::ShaderVariantCollection ShaderVariantsAsset::Build() const {
  render::ShaderVariantCollection collection;
  if (builtins) collection.AddBuiltins();
  for (const ShaderVariantEntry& entry : variants) {
    std::shared_ptr<render::Shader> shader = render::Shader::Find(entry.shader);
    if (!shader) {
      Utils::TidewellLog::LogErrorFormat("Shader variants '{0}': no shader named '{1}'", AssetId(),
                                         entry.shader);
      // One unknown name costs only its own entry.
      continue;
    }
    collection.Add(std::move(shader), entry.keywords);
  }
  return collection;
}

}  // namespace Tidewell::GameGraphics
