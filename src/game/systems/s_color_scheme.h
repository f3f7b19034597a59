// game/systems/s_color_scheme.h: the colour-scheme system, under the gameplay-systems root.
// Every colour-scheme info that registers (level objects when gameplay starts, pooled balls
// and effects at each spawn) is coloured with the current scheme of CGame. A scheme change
// while the systems run is not applied to objects already registered.
#pragma once

#include <memory>

#include "async/task.h"
#include "engine/ref.h"
#include "game/infos/color_scheme_info.h"
#include "game/managers/c_game.h"
#include "infosystems/base_system.h"

namespace Tidewell::Playkit::Systems {

class SColorScheme : public Quenby::Common::InfoSystems::BaseSystem<Infos::ColorSchemeInfo> {
 protected:
  async::Task<> OnSystemEnable() override;
  void OnInfoRegistered(Infos::ColorSchemeInfo& info) override;
  void OnSystemDisable() override {}

 private:
  async::Task<> ColorWhenGameIsKnown(engine::Ref<Infos::ColorSchemeInfo> info);

  std::shared_ptr<Managers::CGame> _game;
};

}  // namespace Tidewell::Playkit::Systems
