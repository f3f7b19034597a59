// game/managers/collection_item.h: one live skin of the collection, built by MCollection from
// its configuration and the stored unlock flag. The collection screen shows it; purchases
// draw among the locked ones by Weight.
#pragma once

#include "assets/file_ref.h"
#include "common/weight_extension.h"
#include "math/color.h"

namespace Tidewell::Playkit::Managers {

class CollectionItem : public Quenby::Common::Extensions::IWeighted {
 public:
  int Id = 0;                // position when all pages are concatenated; index in SkinItemsData
  assets::ImageRef Preview;  // the sprite shown in the collection
  bool IsUnlocked = false;   // owned
  math::Color TintColor = math::Color::kWhite;  // the gun's tint while selected
  math::Color TrailColor{1, 1, 1, 0};           // the paint balls' trail; alpha 0: scheme colour

  int Weight() const override { return _weight; }  // the chance in the weighted draw
  void SetWeight(int weight) { _weight = weight; }

 private:
  int _weight = 1;
};

}  // namespace Tidewell::Playkit::Managers
