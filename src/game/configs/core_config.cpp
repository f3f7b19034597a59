/*
 * Looks up level rewards, binds the tuning values to their keys and validates the loaded asset.
 * Check covers the values with a hard requirement: the lists that must not be empty, the templates
 * that must be set, the cycling index and the shot values. The remaining tuning values are bound
 * but not range-checked.
 */
#include "game/configs/core_config.h"

#include <algorithm>
#include <string>

namespace Tidewell::Playkit::Configs {

namespace {
// Demands a non-empty list without unset entries. The pointer is the list's path and the entry's
// index is appended to it, so an unset second level is reported at /levels/1.
void CheckTemplates(const std::vector<CoreConfig::TemplateRef>& list, const char* pointer,
                    const char* what, const assets::RecordCheck& check) {
  if (list.empty()) check.Fail(pointer, std::string("needs at least one ") + what);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (!list[i])
      check.Fail(std::string(pointer) + "/" + std::to_string(i),
                 std::string("a ") + what + " template is required");
}
}  // namespace

int CoreConfig::RewardOf(int levelIndex) const {
  // Without this return, last would be -1, below the lower bound of 0, and std::clamp requires its
  // bounds to be in order.
  if (levelRewards.empty()) return 0;
  const int last = static_cast<int>(levelRewards.size()) - 1;
  // The index is clamped at both ends: with rewards {10, 20, 30}, index 1 gives 20, index 7 gives
  // 30 and a negative index gives 10.
  return levelRewards[static_cast<std::size_t>(std::clamp(levelIndex, 0, last))];
}

// Each string is the key that stands for a member in the configuration file. A new member needs a
// line here as well, or it keeps its default value whatever the file says.
void CoreConfig::Describe(assets::Fields<CoreConfig>& f) {
  f.Add("cyclingLevel", &CoreConfig::cyclingLevel)
      .Add("levels", &CoreConfig::levels)
      .Add("levelRewards", &CoreConfig::levelRewards)
      .Add("playerTemplate", &CoreConfig::playerTemplate)
      .Add("paintBullets", &CoreConfig::paintBullets)
      .Add("hitFx", &CoreConfig::hitFx)
      .Add("fireRate", &CoreConfig::fireRate)
      .Add("fireForce", &CoreConfig::fireForce)
      .Add("decalScale", &CoreConfig::decalScale)
      .Add("explosionFxSize", &CoreConfig::explosionFxSize)
      .Add("rotateSpeed", &CoreConfig::rotateSpeed)
      .Add("clampRotX", &CoreConfig::clampRotX)
      .Add("clampRotY", &CoreConfig::clampRotY)
      .Add("pauseBetweenRooms", &CoreConfig::pauseBetweenRooms)
      .Add("winScreenDelay", &CoreConfig::winScreenDelay)
      .Add("continueButtonDelayTime", &CoreConfig::continueButtonDelayTime)
      .Add("congratulationTweenTargetScale", &CoreConfig::congratulationTweenTargetScale)
      .Add("congratulationTweenDuration", &CoreConfig::congratulationTweenDuration)
      .Add("congratulationTweenVibrato", &CoreConfig::congratulationTweenVibrato)
      .Add("congratulationTweenElasticity", &CoreConfig::congratulationTweenElasticity)
      .Add("vibroTimeDelay", &CoreConfig::vibroTimeDelay)
      .Add("tutorialTapCount", &CoreConfig::tutorialTapCount)
      .Add("rateUsFrequency", &CoreConfig::rateUsFrequency)
      .Add("NotificationsPermissionLevel", &CoreConfig::NotificationsPermissionLevel)
      .Add("delayForReminderHowToPlay", &CoreConfig::delayForReminderHowToPlay)
      .Add("congratulationDuration", &CoreConfig::congratulationDuration)
      .Add("congratulationsWords", &CoreConfig::congratulationsWords);
}

void CoreConfig::Check(const CoreConfig& config, const assets::RecordCheck& check) {
  CheckTemplates(config.levels, "/levels", "level", check);
  const int levelCount = static_cast<int>(config.levels.size());
  // With 10 levels the accepted values are 0 to 9. An empty level list accepts no value here, not
  // even 0.
  if (config.cyclingLevel < 0 || config.cyclingLevel >= levelCount)
    check.Fail("/cyclingLevel", "must be a level index, 0 to " + std::to_string(levelCount - 1) +
                                    ", got " + std::to_string(config.cyclingLevel));
  // The reward list may be shorter than the level list, because RewardOf repeats the last entry;
  // it only has to contain something.
  if (config.levelRewards.empty()) check.Fail("/levelRewards", "needs at least one reward");
  for (std::size_t i = 0; i < config.levelRewards.size(); ++i)
    if (config.levelRewards[i] < 0)
      check.Fail("/levelRewards/" + std::to_string(i), "a reward cannot be negative");
  if (!config.playerTemplate) check.Fail("/playerTemplate", "the player template is required");
  CheckTemplates(config.paintBullets, "/paintBullets", "paint-ball", check);
  if (!config.hitFx) check.Fail("/hitFx", "the hit effect template is required");
  // The comparison is negated so that NaN is rejected too, which a plain <= 0 would let through.
  // The members default to 0, so a file that leaves out either shot value fails here.
  if (!(config.fireRate > 0)) check.Fail("/fireRate", "the interval between shots must be > 0");
  if (!(config.fireForce > 0)) check.Fail("/fireForce", "the shot's force must be > 0");
  if (config.congratulationsWords.empty())
    check.Fail("/congratulationsWords", "needs at least one word");
}

}  // namespace Tidewell::Playkit::Configs
