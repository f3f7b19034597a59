// game/managers/skin_item_data.h: the stored state of one skin (CData::SkinItemsData, one
// per skin in id order): whether the player owns it.
#pragma once

namespace Tidewell::Playkit::Managers {

struct SkinItemData {
  bool IsUnlocked = false;

  friend bool operator==(const SkinItemData&, const SkinItemData&) = default;
};

}  // namespace Tidewell::Playkit::Managers
