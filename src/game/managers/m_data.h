// game/managers/m_data.h: the player data manager, a behaviour on the production scene. On
// activation it loads the player's progress from the stored settings (PrefsStore), publishes
// it through CData in App::Common() and, once the skin collection and the vibration module
// are there, writes every value back to the store as it changes (each write durable when it
// returns).
//
// Stored data it cannot use is repaired without touching the rest: a text that does not
// parse gives that key's defaults (logged); a stored list shorter than the configuration is
// extended (new skins locked, new upgrades at 0; an empty skin list owns the first skin, as
// on a first start), a longer one keeps its extra entries untouched; a negative upgrade level
// reads as 0. A negative level number is kept as stored; users treat it as 0.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "async/cancellation.h"
#include "async/task.h"
#include "engine/behaviour.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MData : public engine::Behaviour {
 public:
  // The keys of the store.
  struct PrefsNames {
    static constexpr std::string_view CURRENT_LEVEL = "CurrentLevelNumber";
    static constexpr std::string_view MONEY = "Money";
    static constexpr std::string_view SELECTED_SKIN = "SelectedSkinId";
    static constexpr std::string_view SKIN_ITEMS = "SkinItemsData";
    static constexpr std::string_view SOUND = "Sound";
    static constexpr std::string_view VIBRATION = "vibroEnabled";
    static constexpr std::string_view UPGRADES = "upgradeLevels";
  };

  MData() = default;

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  async::Task<> Activate(async::CancellationToken token);
  void LoadData();
  async::Task<> BindDataSaving(async::CancellationToken token);
  void StoreSkinItems();
  void StoreUpgradeLevels();

  static bool GetBoolFromPrefs(std::string_view prefKey, bool noKeyResult);
  static void SetBoolToPrefs(std::string_view prefKey, bool setValue);
  std::string GetDefaultUpgradesData() const;
  std::string GetDefaultSkinItemsData() const;
  std::size_t SkinCount() const;  // skins of every configured page

  std::shared_ptr<CData> _contract;
  std::shared_ptr<CConfig> _config;
  std::shared_ptr<CCollection> _collection;
  rx::DisposableBag _lifetimeDisposables;
};

}  // namespace Tidewell::Playkit::Managers
