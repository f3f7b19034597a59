// game/systems/s_paintable_view.h: the system of the paintables' presentation infos, under
// the gameplay-systems root: an extension point that waits for the configuration and the game
// flow and does nothing else yet.
#pragma once

#include <memory>

#include "async/task.h"
#include "game/infos/paintable_view_info.h"
#include "game/managers/c_config.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"

namespace Tidewell::Playkit::Systems {

class SPaintableView : public Quenby::Common::InfoSystems::BaseSystem<Infos::PaintableViewInfo> {
 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::PaintableViewInfo&) override {}
  void OnInfoRemoved(Infos::PaintableViewInfo&) override {}
  void OnSystemDisable() override;

 private:
  void ResetInfo(Infos::PaintableViewInfo&) {}

  std::shared_ptr<Managers::CConfig> _config;
  std::shared_ptr<Managers::CGame> _game;
};

}  // namespace Tidewell::Playkit::Systems
