// game/infos/level_info.h: the info on a level template's root. It holds the level's progress
// bar value (the progress of the room being played) and the anchor of the in-game screen's
// tutorial finger. The rooms system writes the percentage; the game flow keeps the live
// level in CGame::CurrentLevel; the in-game screen reads both.
#pragma once

#include "assets/fields.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "infosystems/base_info.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Infos {

class LevelInfo : public Quenby::Common::InfoSystems::BaseInfo<LevelInfo> {
 public:
  // Progress of the current room, a whole number 0..100.
  rx::ReactiveProperty<float> CompletedPercentage{0.0f};

  // Where the in-game screen places its tutorial finger (may be unset).
  engine::Transform* TutorialFingerTransform() const { return _tutorialFingerTransform.Get(); }

  static void Describe(assets::Fields<LevelInfo>& f) {
    f.Add("_tutorialFingerTransform", &LevelInfo::_tutorialFingerTransform);
  }

 private:
  engine::Ref<engine::Transform> _tutorialFingerTransform;
};

}  // namespace Tidewell::Playkit::Infos
