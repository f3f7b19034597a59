/*
 * Both queries scan the live pages on every call and skip null items, but each page pointer itself
 * must be set.
 */
#include "game/managers/c_collection.h"

namespace Tidewell::Playkit::Managers {

CCollection::ItemRef CCollection::GetItem(int id) const {
  for (const auto& page : Items)
    for (const auto& item : *page)
      if (item && item->Id == id) return item;
  return nullptr;
}

std::vector<CCollection::ItemRef> CCollection::GetLockedItems() const {
  // A snapshot: later unlocks do not shrink it.
  std::vector<ItemRef> locked;
  for (const auto& page : Items)
    for (const auto& item : *page)
      if (item && !item->IsUnlocked) locked.push_back(item);
  return locked;
}

}  // namespace Tidewell::Playkit::Managers
