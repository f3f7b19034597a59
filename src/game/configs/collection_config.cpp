/*
 * Prices the next skin of a page, binds the page's fields for loading and validates the loaded
 * values. The price lookup depends on the same rule that Check enforces, at least one price, and
 * throws by itself when the rule does not hold.
 */
#include "game/configs/collection_config.h"

#include <algorithm>
#include <string>

#include "common/errors.h"

namespace Tidewell::Playkit::Configs {

int CollectionConfig::GetSkinItemPrice(int unlockedSkinItemsNumber) const {
  // This has to come before the index is computed: with no prices, size() - 1 would wrap around to
  // a huge unsigned value.
  if (skinPrices.empty())
    throw Common::InvalidOperationError("CollectionConfig: a page needs at least one price");
  if (unlockedSkinItemsNumber < 0)
    throw Common::ArgumentError("GetSkinItemPrice: the number of unlocked skins is negative");
  const auto last = skinPrices.size() - 1;
  // With prices {100, 200, 300}, 1 owned skin gives index 1 and so 200, while 5 owned are capped
  // at index 2 and so 300.
  return skinPrices[std::min(static_cast<std::size_t>(unlockedSkinItemsNumber), last)];
}

void CollectionConfig::Describe(assets::Fields<CollectionConfig>& f) {
  f.Add("skinItemConfigs", &CollectionConfig::skinItemConfigs)
      .Add("skinPrices", &CollectionConfig::skinPrices);
}

void CollectionConfig::Check(const CollectionConfig& config, const assets::RecordCheck& check) {
  if (config.skinItemConfigs.empty()) check.Fail("/skinItemConfigs", "needs at least one skin");
  for (std::size_t i = 0; i < config.skinItemConfigs.size(); ++i) {
    const std::string at = "/skinItemConfigs/" + std::to_string(i);
    const SkinItemConfig& skin = config.skinItemConfigs[i];
    if (!skin.preview.IsSet()) check.Fail(at + "/preview", "the preview sprite is required");
    // A weight of 0 could never be drawn, and a page of them could not be bought from.
    if (skin.weight < 1)
      check.Fail(at + "/weight", "must be 1 or more, got " + std::to_string(skin.weight));
  }
  if (config.skinPrices.empty()) check.Fail("/skinPrices", "needs at least one price");
  for (std::size_t i = 0; i < config.skinPrices.size(); ++i)
    if (config.skinPrices[i] < 0)
      check.Fail("/skinPrices/" + std::to_string(i), "a price cannot be negative");
}

}  // namespace Tidewell::Playkit::Configs
