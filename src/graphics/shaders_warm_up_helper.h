// graphics/shaders_warm_up_helper.h: MShadersWarmUpHelper, the production scene's component
// that compiles and links its shader variants during start-up, so no draw stalls on a compile
// later, and logs how many it warmed and how long that took. It registers
// CShadersWarmUpHelper in Modules::All() once it has warmed up.
#pragma once

#include <memory>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "graphics/c_shaders_warm_up_helper.h"
#include "graphics/shader_variants_asset.h"
#include "render/shader_variant_collection.h"
#include "rx/disposable.h"

namespace Tidewell::GameGraphics {

class MShadersWarmUpHelper final : public engine::Behaviour {
 public:
  // The variants to warm up; set in the scene.
  std::shared_ptr<const ShaderVariantsAsset> Shaders;

  // Compiles the variants of Shaders unless this helper has done so; logs the counts and the
  // time. A variant that does not build is logged and the rest still compile.
  void WarmUp();
  bool IsWarmedUp() const { return _collection.IsWarmedUp(); }

  static void Describe(assets::Fields<MShadersWarmUpHelper>& f) {
    f.Add("Shaders", &MShadersWarmUpHelper::Shaders);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  rx::DisposableBag _lifetimeDisposables;
  std::shared_ptr<CShadersWarmUpHelper> _contract;
  render::ShaderVariantCollection _collection;  // built from Shaders at the first warm-up
};

}  // namespace Tidewell::GameGraphics
