// game/configs/core_config.h: the game's core tuning asset (levels, rewards, gameplay and HUD
// values), loaded from assets/configs/core_config.json and published by MConfig through
// CConfig. The game flow, the rooms, shooting, the camera and the HUD read it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/config_asset.h"
#include "assets/fields.h"
#include "assets/record_check.h"
#include "assets/template.h"

namespace Tidewell::Playkit::Configs {

class CoreConfig : public assets::ConfigAsset {
 public:
  using TemplateRef = std::shared_ptr<const assets::Template>;

  int cyclingLevel = 0;                   // first level of the random cycle after the last one
  std::vector<TemplateRef> levels;        // level templates in play order; index = level index
  std::vector<int> levelRewards;          // coins for level i; later levels use the last entry
  TemplateRef playerTemplate;             // the player
  std::vector<TemplateRef> paintBullets;  // paint-ball templates, one drawn per gameplay start
  TemplateRef hitFx;                      // the effect spawned where a paint ball hits
  float fireRate = 0;                     // seconds between shots while the finger is held
  float fireForce = 0;                    // impulse given to a fired paint ball
  float decalScale = 2;                   // uniform scale of a paint ball's decal
  float explosionFxSize = 1;              // start size of the hit effect's particles
  float rotateSpeed = 2;                  // camera turn rate (fraction per second)
  float clampRotX = 30;                   // camera pitch limit, degrees
  float clampRotY = 60;                   // camera yaw limit around the room's look target
  float pauseBetweenRooms = 2;            // seconds before walking on to the next room
  float winScreenDelay = 2;               // seconds after the last target before the win
  float continueButtonDelayTime = 1.5f;
  float congratulationTweenTargetScale = 1.2f;  // punch strength of a congratulation word
  float congratulationTweenDuration = 1;        // seconds
  int congratulationTweenVibrato = 5;
  float congratulationTweenElasticity = 1;
  float vibroTimeDelay = 0;
  int tutorialTapCount = 3;
  int rateUsFrequency = 5;  // the rate-us prompt is considered every this many levels
  int NotificationsPermissionLevel = 1;
  float delayForReminderHowToPlay = 2;
  float congratulationDuration = 3;               // seconds a congratulation word stays
  std::vector<std::string> congratulationsWords;  // one is shown, upper-cased

  // The reward of the level of this index (the last entry beyond the list).
  int RewardOf(int levelIndex) const;

  static void Describe(assets::Fields<CoreConfig>& f);
  // At least one level, reward, paint ball and word; every template set; cyclingLevel a
  // level index; shots with a positive interval and force.
  static void Check(const CoreConfig& config, const assets::RecordCheck& check);
};

}  // namespace Tidewell::Playkit::Configs
