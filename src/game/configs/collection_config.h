// game/configs/collection_config.h: one page of the skin collection: its skins in display
// order and the price of the next skin by how many of the page are owned. One asset per
// page (assets/configs/collection_page_<n>.json), published by MConfig in page order; the
// skin collection (MCollection) and its screen read them.
#pragma once

#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"
#include "game/configs/skin_item_config.h"

namespace Tidewell::Playkit::Configs {

class CollectionConfig : public assets::ConfigAsset {
 public:
  std::vector<SkinItemConfig> skinItemConfigs;  // the page's skins, at least one
  std::vector<int> skinPrices;                  // never empty

  // The price of the next skin when `unlockedSkinItemsNumber` (0 or more) are owned; the
  // last price once there are more owned skins than prices.
  int GetSkinItemPrice(int unlockedSkinItemsNumber) const;

  static void Describe(assets::Fields<CollectionConfig>& f);
  // At least one skin, each with a preview and a weight of 1 or more; at least one price,
  // none negative.
  static void Check(const CollectionConfig& config, const assets::RecordCheck& check);
};

}  // namespace Tidewell::Playkit::Configs
