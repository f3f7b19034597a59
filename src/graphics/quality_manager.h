// graphics/quality_manager.h: QualityManager, the production scene's component that picks the
// graphics quality tier once per installation from the device rating, keeps it in the stored
// settings ("qualitySettings"), selects the engine's quality level of the same name, applies
// the tier's frame rate and hands its rendering data (downsampling, post effect) to the
// image effects it attaches to the quality camera. It publishes itself through CQM in
// Modules::All(); the game flow calls InitManager once, the developer panel SetQuality.
//
// The device score and the thresholds: see services/device_rating/device_rating.h for the
// scale (100 points: Mesa's llvmpipe on the build machine). The tier is Low up to
// _lowMaxScores, Medium up to _mediumMaxScores, High up to _highMaxScores (bounds inclusive),
// Ultra above; a score of 0 (no rating) is Low.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "assets/fields.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "frame/delegate.h"
#include "frame/multicast_delegate.h"
#include "graphics/c_qm.h"
#include "graphics/quality_config.h"
#include "rx/disposable.h"

namespace settings {
class StoredSettings;
}

namespace Tidewell::GameGraphics {

// The tier's name as the configuration and the engine's quality levels spell it.
std::string QualityName(GameGraphics::Quality quality);

class QualityManager final : public engine::Behaviour, public IQualityManager {
 public:
  // The key of the stored tier.
  static constexpr const char* QualityFileName = "qualitySettings";

  GameGraphics::Quality Quality() const override { return _quality; }
  // The data InitManager chose last (the defaults before it runs).
  const QualityData& CurrentQualityData() const override { return _currentQualityData; }
  void InitManager() override;
  void SetQuality(GameGraphics::Quality quality) override;
  void AddOnQualityChanged(Tidewell::Common::Delegate<void()> listener) override;
  void RemoveOnQualityChanged(const Tidewell::Common::Delegate<void()>& listener) override;

  // Clears the bag (which unregisters the contract).
  void Dispose();

  // The tier a device score earns with this manager's thresholds (no benchmark involved).
  GameGraphics::Quality QualityForScore(float score) const;

  // The store the tier is kept in: the app's stored settings, process-wide. Without one the
  // tier is chosen anew at each launch (logged).
  static void SetStoredSettings(settings::StoredSettings* store);
  static settings::StoredSettings* StoredSettings();

  static void Describe(assets::Fields<QualityManager>& f) {
    f.Add("_lowMaxScores", &QualityManager::_lowMaxScores)
        .Add("_mediumMaxScores", &QualityManager::_mediumMaxScores)
        .Add("_highMaxScores", &QualityManager::_highMaxScores)
        .Add("_qualityCamera", &QualityManager::_qualityCamera)
        .Add("_qualityConfig", &QualityManager::_qualityConfig);
  }

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  void ReadQuality();
  GameGraphics::Quality GetRecommendedQuality();
  void ApplyGraphicSettings();
  void SelectEngineLevel(GameGraphics::Quality quality);
  void StoreQuality(GameGraphics::Quality quality);

  // Upper score bounds of Low, Medium and High, for the device rating's scale.
  float _lowMaxScores = 40;
  float _mediumMaxScores = 160;
  float _highMaxScores = 400;
  engine::Ref<engine::SceneObject> _qualityCamera;  // receives the image effects
  std::shared_ptr<const QualityConfig> _qualityConfig;
  GameGraphics::Quality _quality = GameGraphics::Quality::Low;
  QualityData _currentQualityData;
  Tidewell::Common::MulticastDelegate<void()> OnQualityChanged;
  std::shared_ptr<CQM> _contract;
  rx::DisposableBag _lifetimeDisposables;
  std::set<std::string> _missingTiersLogged;  // each missing configuration entry is told once
};

}  // namespace Tidewell::GameGraphics
