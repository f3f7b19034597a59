// game/managers/c_data.h: the player data manager's contract in App::Common(): progress,
// coins, skins, upgrades and the switches, loaded from the stored settings and written back
// by MData as they change. Other parts change the values here; none touches the store.
#pragma once

#include <memory>

#include "frame/contract.h"
#include "game/managers/skin_item_data.h"
#include "rx/reactive_collection.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Managers {

class CData : public Quenby::Common::Contract<CData> {
 public:
  rx::ReactiveProperty<int> Money{0};               // coins owned
  rx::ReactiveProperty<int> CurrentLevelNumber{0};  // levels completed, as stored (may be < 0)
  rx::ReactiveProperty<int> SelectedSkinId{0};      // the selected skin
  // One entry per skin, all pages in order; the position is the skin's id. MData replaces
  // the collection while loading, before the contract is registered.
  std::shared_ptr<rx::ReactiveCollection<SkinItemData>> SkinItemsData =
      std::make_shared<rx::ReactiveCollection<SkinItemData>>();
  rx::ReactiveProperty<bool> VibrationEnabled{true};  // the vibration switch
  rx::ReactiveProperty<bool> SoundEnabled{true};      // input and output: the sound switch
  // One level per gun upgrade; replaced while loading like SkinItemsData.
  std::shared_ptr<rx::ReactiveCollection<int>> UpgradeLevels =
      std::make_shared<rx::ReactiveCollection<int>>();
  rx::ReactiveCommand<> OnUpgrade;  // input: UpgradeLevels changed, store them
  rx::ReactiveCommand<> ResetData;  // input: erase the whole store
};

}  // namespace Tidewell::Playkit::Managers
