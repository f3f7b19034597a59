#include "game/initialization/register_game_types.h"

#include "authoring/scene_types.h"
#include "frame/app.h"
#include "game/components/register_component_types.h"
#include "game/configs/register_config_types.h"
#include "game/infos/register_info_types.h"
#include "game/managers/register_manager_types.h"
#include "game/systems/register_system_types.h"
#include "gui/gui_types.h"
#include "modules/input/register_input_types.h"
#include "modules/network/register_network_types.h"
#include "modules/offline_bonus/register_offline_bonus_types.h"
#include "modules/vibrations/register_vibrations_types.h"
#include "pool/object_pool.h"

namespace Tidewell::Playkit {

void RegisterGameTypes(assets::Registry& registry) {
  registry.RegisterComponent<App>("App");
  // A pool without a name takes its object's ("SpawnPool", "GuiPool").
  registry.RegisterComponent<pool::ObjectPool>("ObjectPool");
  // Meshes, lights, cameras, physics, paint, navigation and audio sources of templates.
  authoring::RegisterSceneTypes(registry);
  Configs::RegisterConfigTypes(registry);
  Managers::RegisterManagerTypes(registry);
  Infos::RegisterInfoTypes(registry);
  Systems::RegisterSystemTypes(registry);
  Components::RegisterComponentTypes(registry);
  // The input surface is a UI image; screens come with the GUI framework.
  Gui::RegisterGuiTypes(registry);
  Quenby::Common::Modules::Input::RegisterInputTypes(registry);
  Quenby::Common::Modules::Vibrations::RegisterVibrationsTypes(registry);
  Quenby::Common::Modules::OfflineBonus::RegisterOfflineBonusTypes(registry);
  Quenby::Common::Modules::Networking::RegisterNetworkTypes(registry);
}

}  // namespace Tidewell::Playkit
