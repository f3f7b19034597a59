// game/managers/c_game.h: the game flow's contract in App::Common(). MGame publishes the loaded
// level, its template index, its colour scheme and the player, and takes its orders here:
// the lobby starts gameplay, the win screen asks for the next level, the fail screen and the
// developer panel ask for a reload, and the coverage system reports the level completed.
// Header-only, so screens and systems can use it without the managers' library.
#pragma once

#include "engine/ref.h"
#include "frame/contract.h"
#include "game/configs/color_config.h"
#include "rx/reactive_command.h"
#include "rx/reactive_property.h"

namespace Tidewell::Playkit::Infos {
class LevelInfo;
class PlayerInfo;
}  // namespace Tidewell::Playkit::Infos

namespace Tidewell::Playkit::Managers {

class CGame : public Quenby::Common::Contract<CGame> {
 public:
  // Output: the live instance of the loaded level; replaced at every load.
  rx::ReactiveProperty<engine::Ref<Infos::LevelInfo>> CurrentLevel;
  rx::ReactiveProperty<int> CurrentReward{0};  // output: 0 at every level load
  rx::ReactiveProperty<Configs::ColorConfig::Scheme> CurrentColorScheme;  // output
  rx::ReactiveProperty<int> LvlNum{0};  // output: index of the level within CoreConfig.levels
  rx::ReactiveCommand<> StartGameplay;  // input: start playing the loaded level
  rx::ReactiveCommand<> LoadNextLevel;  // input: pay the reward and load the next level
  // Input: reload a level; true recomputes the level index first, false keeps it.
  rx::ReactiveCommand<bool> RestartLevel;
  rx::ReactiveCommand<bool> OnLevelCompleted;  // input: the level ended; true won, false failed
  // The player of the current level, set by the rooms system.
  rx::ReactiveProperty<engine::Ref<Infos::PlayerInfo>> Player;
};

}  // namespace Tidewell::Playkit::Managers
