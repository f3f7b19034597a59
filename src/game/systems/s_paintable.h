// game/systems/s_paintable.h: the paintables system, under the gameplay-systems root. Every
// frame it turns each counted paintable's channel counters into its PaintedPercentage (whole
// per cent of the object's own target; an object at 100 is Completed); it shows the paintable
// meshes of the active and finished rooms and hides the others (at registration and on each
// arrival); it fills a finished room's objects with the scheme colour (ReplaceColor); and
// CoreConfig::winScreenDelay seconds after the last counted paintable of the level completes,
// it reports the level won (CGame::OnLevelCompleted with true).
#pragma once

#include <memory>
#include <vector>

#include "async/task.h"
#include "engine/ref.h"
#include "game/infos/paintable_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"

namespace Tidewell::Playkit::Systems {

class SPaintable : public Quenby::Common::InfoSystems::BaseSystem<Infos::PaintableInfo> {
 public:
  // The percentage of a counted share p (whole per cent) against a target: floor(p ÷ target ×
  // 100), at most 100.
  static float PercentageOfTarget(double share, float target);
  // One counting step: the counters' alpha share as a whole percentage of the target, written
  // when the share is above 0.
  static void CounterUpdate(Infos::PaintableInfo& info);

 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::PaintableInfo& info) override;

 private:
  void OnTargetCompleted();
  void ReplaceColor(Infos::PaintableInfo& info);

  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
  std::vector<engine::Ref<Infos::PaintableInfo>> _targetPaintables;
  bool _winScheduled = false;
};

}  // namespace Tidewell::Playkit::Systems
