// game/managers/c_collection.h: the skin collection's contract in App::Common(): the live
// items by page, the selected item, purchases and their reports. The collection screen
// drives it; player data stores the unlocks it reports.
#pragma once

#include <memory>
#include <vector>

#include "frame/contract.h"
#include "game/managers/collection_item.h"
#include "rx/reactive_collection.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Managers {

class CCollection : public Quenby::Common::Contract<CCollection> {
 public:
  using ItemRef = std::shared_ptr<CollectionItem>;
  using Page = rx::ReactiveCollection<ItemRef>;

  rx::ReactiveCommand<int> BuyRandomSkinItem;   // input: buy a random locked skin of the page
  rx::ReactiveCommand<> OpenIfAvailable;        // input: open at the first affordable page
  std::vector<std::shared_ptr<Page>> Items;     // output: one collection per page, in order
  rx::ReactiveProperty<ItemRef> SelectedItem;   // output: the item of CData::SelectedSkinId
  rx::ReactiveCommand<ItemRef> OnItemBought;    // output: a purchase, already marked unlocked
  rx::ReactiveCommand<ItemRef> OnItemUnlocked;  // the screen presented the unlock: store it

  // The first item with this id (pages in order, items in order), or null.
  ItemRef GetItem(int id) const;
  // Every item not unlocked, pages in order.
  std::vector<ItemRef> GetLockedItems() const;
};

}  // namespace Tidewell::Playkit::Managers
