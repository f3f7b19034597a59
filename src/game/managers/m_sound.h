// game/managers/m_sound.h: the sound manager, a behaviour on the production scene. It plays
// the game's music (looped, restarted whenever sound is switched on) and its short sounds by
// type through three audio sources set in the scene (music, one-shots, a looped sound), and
// keeps all three muted while the player's sound switch (CData::SoundEnabled) is off. Others
// ask for sounds through CSound in App::Common(), registered without keeping the handle.
// Clips are opened from the asset database's folder when the manager activates. The sources
// must be active before the manager (earlier in the scene), so that music can start at once.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "assets/fields.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "audio/audio_clip.h"
#include "audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "game/configs/sound_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_sound.h"
#include "rx/disposable.h"

namespace Tidewell::Playkit::Managers {

class MSound : public engine::Behaviour {
 public:
  MSound() = default;
  // The parts as the scene would set them (for code that builds the manager itself).
  MSound(std::shared_ptr<const Configs::SoundConfig> config, engine::Ref<audio::AudioSource> music,
         engine::Ref<audio::AudioSource> sounds, engine::Ref<audio::AudioSource> looped);

  static void Describe(assets::Fields<MSound>& f);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  async::Task<> Activate(async::CancellationToken token);
  // The first entry of the type; null, with the sound-missing warning, when there is none.
  const Configs::SoundClipSettings* EntryOf(SoundType type) const;
  void PlaySound(SoundType type);
  void PlaySound(const Configs::SoundClipSettings& entry);
  void PlayLoopedSound(SoundType type);
  void PlayLoopedSound(const Configs::SoundClipSettings& entry);
  void PlayMusic(const Configs::MusicClipSettings& entry);
  void SetMuted(bool muted);
  // The opened clip of an entry (null when it has none or it cannot be opened).
  std::shared_ptr<audio::AudioClip> ClipOf(const Configs::AudioClipSettings& entry);
  // Plays `entry` in a loop on `source`, giving it the clip first when it holds another.
  void PlayLooped(audio::AudioSource* source, const Configs::AudioClipSettings& entry,
                  std::string_view kind, std::string_view type_name);

  std::shared_ptr<const Configs::SoundConfig> settings;
  engine::Ref<audio::AudioSource> musicSource;
  engine::Ref<audio::AudioSource> soundSource;
  engine::Ref<audio::AudioSource> loopedSoundSource;
  std::shared_ptr<CSound> _contract;
  std::shared_ptr<CData> _data;
  rx::DisposableBag _lifetimeDisposables;
  std::map<std::string, std::shared_ptr<audio::AudioClip>> _clips;  // by asset id
};

}  // namespace Tidewell::Playkit::Managers
