/*
 * Finds a sound's entry by its type and validates the loaded sound configuration. Check goes
 * through the same Find, so the clip it demands is the one on the entry that a lookup returns.
 */
#include "game/configs/sound_config.h"

#include <string>

namespace Tidewell::Playkit::Configs {

namespace {
void CheckVolume(float volume, const std::string& at, const assets::RecordCheck& check) {
  // Both bounds sit inside the negation so that NaN, which fails every comparison, is reported as
  // well.
  if (!(volume >= 0 && volume <= 1))
    check.Fail(at + "/volume", "a volume is 0 to 1, got " + std::to_string(volume));
}
}  // namespace

// The scan runs in list order, so a later duplicate of a type is never returned. The result points
// into soundClips and is valid only while that list is unchanged.
const SoundClipSettings* SoundConfig::Find(Managers::SoundType type) const {
  for (const auto& entry : soundClips)
    if (entry.Type() == type) return &entry;
  return nullptr;
}

void SoundConfig::Check(const SoundConfig& config, const assets::RecordCheck& check) {
  if (!config.music.Clip().IsSet()) check.Fail("/music/clip", "the music clip is required");
  CheckVolume(config.music.Volume(), "/music", check);
  for (std::size_t i = 0; i < config.soundClips.size(); ++i)
    CheckVolume(config.soundClips[i].Volume(), "/soundClips/" + std::to_string(i), check);
  for (Managers::SoundType type : Managers::kPlayedSoundTypes) {
    const SoundClipSettings* entry = config.Find(type);
    const std::string name(Managers::ToString(type));
    if (!entry) check.Fail("/soundClips", "needs an entry of type " + name + ", which is played");
    if (!entry->Clip().IsSet()) {
      // Find returns the address of a list element, so subtracting the start of the array gives
      // its index for the path: the third entry gives 2.
      const auto index = static_cast<std::size_t>(entry - config.soundClips.data());
      check.Fail("/soundClips/" + std::to_string(index) + "/clip",
                 "the " + name + " sound is played: its clip is required");
    }
  }
}

}  // namespace Tidewell::Playkit::Configs
