// apps/playkit/autoplay_bot.h: the autoplay bot, which plays the game the way a person does,
// through injected pointer input only (ui::PointerInput). In each room it holds the finger
// over an unpainted part of the active room's paintables that the muzzle can see (it reads
// the paint textures, the camera and the physics world to choose the point), lets go when
// the room is done and waits while the player walks on. It starts levels and moves on after a
// win through a LevelFlow. Before every engine step the app calls BeforeStep, after it
// AfterStep; the bot reports each level as it ends, and asks for a picture at the end of each
// room. Its choices draw from the game's one random generator, so a run is repeatable for a
// seed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "game/infos/paintable_info.h"
#include "game/infos/player_info.h"
#include "game/infos/room_info.h"
#include "level_flow.h"
#include "math/vector2.h"
#include "math/vector3.h"
#include "rx/disposable.h"

namespace playkit {

class AutoplayBot {
 public:
  struct LevelResult {
    int level_number = 0;    // shown to the player: stored level number + 1
    int template_index = 0;  // index in CoreConfig::levels
    int shots = 0;
    double seconds = 0;              // game time from start to the win
    std::vector<int> room_coverage;  // painted share of each room, whole per cent, in order
    bool won = false;
  };
  struct Options {
    int levels = 1;                   // levels to play
    double level_time_limit = 180.0;  // game seconds a level may take
    std::unique_ptr<LevelFlow> flow;  // ContractLevelFlow when null
  };

  explicit AutoplayBot(Options options);
  ~AutoplayBot();

  void BeforeStep();  // decides and injects this frame's pointer input
  void AfterStep();   // notes what the frame changed

  bool Done() const { return done_; }
  bool Failed() const { return failed_; }
  const std::vector<LevelResult>& Results() const { return results_; }

  // Called when a level ends (won or out of time).
  std::function<void(const LevelResult&)> on_level_end;
  // Called after the frame in which a room was finished: (level number, room index).
  std::function<void(int, int)> on_room_end;

  // The summary line of a level.
  static std::string Describe(const LevelResult& result);

 private:
  enum class State { WaitLevel, Playing, Won };
  struct Aim {
    engine::Ref<Tidewell::Playkit::Infos::PaintableInfo> paintable;
    math::Vector3 point{0, 0, 0};  // world point aimed at
    int x = -1, y = -1;            // its texel
    double since = 0;
  };

  void Play();
  void Release();
  bool ChooseAim(const Tidewell::Playkit::Infos::RoomInfo& room,
                 const Tidewell::Playkit::Infos::PlayerInfo& player);
  bool AimIsGood() const;
  bool TryTexel(Tidewell::Playkit::Infos::PaintableInfo& paintable, std::size_t index,
                math::Vector3 muzzle, bool on_screen, float facing);
  void WatchPlayer(Tidewell::Playkit::Infos::PlayerInfo& player);
  void EndLevel(bool won);
  void NoteCoverage();
  int ShotsSoFar() const;

  Options options_;
  State state_ = State::WaitLevel;
  bool done_ = false;
  bool failed_ = false;
  bool pressed_ = false;
  double released_at_ = -1e9;
  double wait_until_ = 0;
  double level_start_ = 0;
  int shots_at_start_ = 0;
  int last_shots_ = 0;
  int last_level_ = 0;  // instance id of the level last started
  int seen_level_ = 0;  // instance id of the level last seen loaded
  Aim aim_;
  Aim best_;  // the best candidate while choosing
  int best_score_ = -1;
  math::Vector2 finger_{0, 0};
  engine::Ref<Tidewell::Playkit::Infos::PlayerInfo> watched_;
  engine::Ref<Tidewell::Playkit::Infos::RoomInfo> reached_;  // the room the player stands in
  std::vector<engine::Ref<Tidewell::Playkit::Infos::RoomInfo>> rooms_;  // in play order
  std::vector<int> coverage_;                                           // by room
  std::vector<bool> room_done_;
  std::vector<LevelResult> results_;
  rx::DisposableBag subscriptions_;
  rx::DisposableBag player_subscriptions_;
};

}  // namespace playkit
