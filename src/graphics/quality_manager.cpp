/*
 * Picks a quality tier, remembers it and puts it into effect. InitManager takes the tier from the
 * stored settings, or has the device benchmarked and stores the result; it then looks up the
 * tier's rendering data and attaches the image effects to the quality camera. SetQuality replaces
 * the tier later, through the same storing, engine level and listener steps. The store is one
 * pointer shared by all managers in the process.
 */
#include "graphics/quality_manager.h"

#include <string>
#include <vector>

#include "common/errors.h"
#include "engine/application.h"
#include "engine/screen.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "graphics/image_effects.h"
#include "render/quality_levels.h"
#include "services/device_rating/device_rating.h"
#include "settings/stored_settings.h"

namespace Tidewell::GameGraphics {
namespace {

using Utils::TidewellLog;

// Not owned: the store must outlive its use here, or be taken back with
// SetStoredSettings(nullptr).
settings::StoredSettings* g_store = nullptr;

// Compares only the two ends, so the tiers must be numbered without gaps from Low up to Ultra.
bool IsTier(int value) {
  return value >= static_cast<int>(Quality::Low) && value <= static_cast<int>(Quality::Ultra);
}

const char* FpsName(TargetFps fps) {
  return fps == TargetFps::Fps60 ? "Fps60" : "Fps30";
}

}  // namespace

std::string QualityName(GameGraphics::Quality quality) {
  switch (quality) {
    case Quality::Low:
      return "Low";
    case Quality::Medium:
      return "Medium";
    case Quality::High:
      return "High";
    case Quality::Ultra:
      return "Ultra";
  }
  return std::to_string(static_cast<int>(quality));
}

void QualityManager::SetStoredSettings(settings::StoredSettings* store) {
  g_store = store;
}

settings::StoredSettings* QualityManager::StoredSettings() {
  return g_store;
}

void QualityManager::OnActivate() {
  _contract = CQM::Get(this);
  // The contract carries the manager before it is registered, so whoever finds it in Modules finds
  // the manager too.
  _contract->QualityManager.SetValue(this);
  _lifetimeDisposables.Add(Quenby::Common::Modules::All().Register(_contract));
}

void QualityManager::OnDeactivate() {
  Dispose();
}

// Clears the contract only while it still holds this manager; a value set by another stays.
void QualityManager::OnDestroy() {
  // Listeners that kept the manager must not reach a freed one.
  if (_contract && _contract->QualityManager.Value() == this)
    _contract->QualityManager.SetValue(nullptr);
}

void QualityManager::Dispose() {
  _lifetimeDisposables.Clear();
}

void QualityManager::InitManager() {
  // The tier comes first, since ApplyGraphicSettings looks up its data by _quality.
  ReadQuality();
  ApplyGraphicSettings();
  TidewellLog::Log("Quality level: " + QualityName(_quality));
  engine::SceneObject* camera = _qualityCamera.Get();
  if (!camera) {
    TidewellLog::LogError("QualityManager: no quality camera is set; image effects stay off");
    return;
  }
  // A second call must not stack a second copy pass on the same camera.
  if (!camera->GetComponent<ImageEffects>()) camera->AddComponent<ImageEffects>();
}

void QualityManager::ReadQuality() {
  settings::StoredSettings* store = g_store;
  bool stored = false;
  if (store && store->HasKey(QualityFileName)) {
    const int value = store->GetInt(QualityFileName, -1);
    if (IsTier(value)) {
      _quality = static_cast<GameGraphics::Quality>(value);
      stored = true;
    } else {
      TidewellLog::LogErrorFormat(
          "Stored {0} holds no quality tier; the device rating chooses one anew", QualityFileName);
    }
  } else if (!store) {
    TidewellLog::LogWarning("QualityManager: no stored settings; the tier is not kept");
  }
  // Covers a missing store, a missing key and an unusable value alike. With a store, keeping the
  // result spares the next launch the benchmark.
  if (!stored) {
    _quality = GetRecommendedQuality();
    StoreQuality(_quality);
  }
  SelectEngineLevel(_quality);
  OnQualityChanged();
}

GameGraphics::Quality QualityManager::GetRecommendedQuality() {
  services::DeviceRating::RunBenchmark();
  const float score = services::DeviceRating::AverageScore();
  // Zero means that there is no rating; it is answered here, whatever the thresholds are.
  if (score == 0) {
    TidewellLog::Log("Can't calculate Device Rating");
    return GameGraphics::Quality::Low;
  }
  TidewellLog::Log("Device Rating: " + Utils::ToText(score));
  return QualityForScore(score);
}

// The first bound that fits wins, so the three must ascend. With 40, 160 and 400, a score of 40 is
// Low, 40.5 and 160 are Medium, 400 is High and 401 is Ultra.
GameGraphics::Quality QualityManager::QualityForScore(float score) const {
  if (score <= _lowMaxScores) return GameGraphics::Quality::Low;
  if (score <= _mediumMaxScores) return GameGraphics::Quality::Medium;
  if (score <= _highMaxScores) return GameGraphics::Quality::High;
  return GameGraphics::Quality::Ultra;
}

void QualityManager::StoreQuality(GameGraphics::Quality quality) {
  if (!g_store) return;
  // The tier is kept as its number, so renumbering the enumerators would change what stored
  // settings mean.
  g_store->SetInt(QualityFileName, static_cast<int>(quality));
  g_store->Save();
}

// Matches by name and passes on the position, so the engine may list its levels in another order.
// If "High" stands third, level 2 is selected; without a match no level is set.
void QualityManager::SelectEngineLevel(GameGraphics::Quality quality) {
  const std::string name = QualityName(quality);
  const std::vector<std::string> names = render::QualityLevels::Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      render::QualityLevels::SetQualityLevel(static_cast<int>(i));
      return;
    }
  }
  TidewellLog::LogErrorFormat("Quality level '{0}' is missing from the engine's quality levels",
                              name);
}

void QualityManager::ApplyGraphicSettings() {
  const std::string name = QualityName(_quality);
  const QualityData* data = _qualityConfig ? _qualityConfig->Find(name) : nullptr;
  if (data) {
    // A copy, because the density rule below may change the downsampling and the configuration is
    // shared and const.
    _currentQualityData = *data;
  } else {
    _currentQualityData = QualityData{};
    if (_missingTiersLogged.insert(name).second)
      TidewellLog::LogErrorFormat(
          "QualityConfig{0} has no entry for '{1}'; that tier renders with the defaults",
          _qualityConfig ? " '" + _qualityConfig->AssetId() + "'" : std::string(" (not set)"),
          name);
  }
  TidewellLog::LogFormat("Target frame rate: {0}", FpsName(_currentQualityData.GeneralTargetFps));
  engine::Application::SetTargetFrameRate(static_cast<int>(_currentQualityData.GeneralTargetFps));
  engine::Application::SetVSyncCount(0);
  // Very dense phone screens render at half size even on a native tier.
  if (engine::Application::Platform() == engine::RuntimePlatform::Android &&
      engine::Screen::Dpi() > 640 &&
      _currentQualityData.GeneralDownsample == GeneralDownsample::Native)
    _currentQualityData.GeneralDownsample = GeneralDownsample::Downsample2x2;
}

void QualityManager::SetQuality(GameGraphics::Quality quality) {
  // Refused before anything changes, so a bad value reaches neither the store nor the listeners.
  if (!IsTier(static_cast<int>(quality)))
    throw Tidewell::Common::ArgumentError("quality " + std::to_string(static_cast<int>(quality)) +
                                          " is no tier");
  _quality = quality;
  StoreQuality(quality);
  SelectEngineLevel(quality);
  // Listeners come last, so Quality() already returns the new tier when they ask.
  OnQualityChanged();
}

void QualityManager::AddOnQualityChanged(Tidewell::Common::Delegate<void()> listener) {
  OnQualityChanged.Add(std::move(listener));
}

void QualityManager::RemoveOnQualityChanged(const Tidewell::Common::Delegate<void()>& listener) {
  OnQualityChanged.Remove(listener);
}

}  // namespace Tidewell::GameGraphics
