/*
 * Builds the variant collection from the asset and compiles it, on activation and whenever the
 * contract's WarmUp is raised; once _collection reports itself warmed up, further calls do
 * nothing.
 */
#include "graphics/shaders_warm_up_helper.h"

#include <chrono>
#include <exception>

#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "render/gpu_context.h"

namespace Tidewell::GameGraphics {

void MShadersWarmUpHelper::OnActivate() {
  _contract = CShadersWarmUpHelper::Get(this);
  _lifetimeDisposables.Add(_contract->WarmUp.Subscribe([this] { WarmUp(); }));
  // Runs before the contract is registered, so whoever finds it there comes after the first
  // attempt.
  WarmUp();
  _lifetimeDisposables.Add(Quenby::Common::Modules::All().Register(_contract));
}

void MShadersWarmUpHelper::OnDeactivate() {
  // Also drops the WarmUp subscription, whose lambda captures this.
  _lifetimeDisposables.Clear();
}

void MShadersWarmUpHelper::WarmUp() {
  if (!Shaders || _collection.IsWarmedUp()) return;
  if (!render::GpuContext::Available()) {
    Utils::TidewellLog::LogWarning("Shaders cannot be warmed up without a GL context");
    // _collection is still untouched here, so a later call can try again.
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  _collection = Shaders->Build();
  try {
    _collection.WarmUp();
  } catch (const std::exception& error) {
    // The other variants are compiled all the same.
    Utils::TidewellLog::LogException(error);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Utils::TidewellLog::LogFormat("Shaders {0} with variants {1} were warmed. ({2} ms)",
                                _collection.ShaderCount(), _collection.VariantCount(), ms);
}

}  // namespace Tidewell::GameGraphics
