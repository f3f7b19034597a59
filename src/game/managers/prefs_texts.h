// game/managers/prefs_texts.h: the two stored texts of player data, as compact JSON:
// "upgradeLevels" is an array of integers ([0,0,0]) and "SkinItemsData" an array of objects
// with one boolean each ([{"IsUnlocked":true},{"IsUnlocked":false}]). MData writes them and
// reads them back; a text of any other shape is refused with the reason, never guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/managers/skin_item_data.h"

namespace Tidewell::Playkit::Managers {

class PrefsTexts {
 public:
  PrefsTexts() = delete;

  static std::string WriteUpgradeLevels(const std::vector<int>& levels);
  static std::string WriteSkinItems(const std::vector<SkinItemData>& items);

  // The levels of an array of integers (each within int); otherwise nothing, and `problem`
  // (when given) says why.
  static std::optional<std::vector<int>> ReadUpgradeLevels(std::string_view text,
                                                           std::string* problem = nullptr);
  // The skins of an array of objects whose "IsUnlocked" is a boolean (other members are
  // ignored); otherwise nothing, and `problem` says why.
  static std::optional<std::vector<SkinItemData>> ReadSkinItems(std::string_view text,
                                                                std::string* problem = nullptr);
};

}  // namespace Tidewell::Playkit::Managers
