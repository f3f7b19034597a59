// assets/config_asset.h: the optional base of configuration records, the typed settings
// objects read from files such as {"type": "CoreConfig", "fields": {...}}. A record that
// derives from it learns the asset id it was loaded from. Game modules derive their settings
// records from it; the asset database fills the id.
#pragma once

#include <string>

namespace assets {

class ConfigAsset {
 public:
  virtual ~ConfigAsset() = default;

  const std::string& AssetId() const { return asset_id_; }  // "" until loaded from a file

 private:
  friend class Database;
  std::string asset_id_;
};

}  // namespace assets
