/*
 * Turns sound requests into calls on three audio sources. Activate waits for player data, opens
 * the configured clips, then subscribes to the contract and to the sound switch. A request by type
 * goes through EntryOf to a configuration entry and through ClipOf to a cached clip; one-shots go
 * straight to their source, while music and looped sounds share PlayLooped. The sound switch gates
 * each start and also mutes the sources.
 */
#include "game/managers/m_sound.h"

#include <string>

#include "assets/database.h"
#include "async/first_value.h"
#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/tidewell_log.h"

namespace Tidewell::Playkit::Managers {

using Utils::TidewellLog;

namespace {
// A value outside the enumeration has an empty name, so the log shows its number instead: 9
// becomes "9".
std::string NameOf(SoundType type) {
  const std::string_view name = ToString(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}
}  // namespace

MSound::MSound(std::shared_ptr<const Configs::SoundConfig> config,
               engine::Ref<audio::AudioSource> music, engine::Ref<audio::AudioSource> sounds,
               engine::Ref<audio::AudioSource> looped)
    : settings(std::move(config)),
      musicSource(std::move(music)),
      soundSource(std::move(sounds)),
      loopedSoundSource(std::move(looped)) {}

void MSound::Describe(assets::Fields<MSound>& f) {
  f.Add("settings", &MSound::settings)
      .Add("musicSource", &MSound::musicSource)
      .Add("soundSource", &MSound::soundSource)
      .Add("loopedSoundSource", &MSound::loopedSoundSource);
}

void MSound::OnActivate() {
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void MSound::OnDeactivate() {
  // Also cancels an Activate still waiting for player data, as its token is tied to this bag.
  _lifetimeDisposables.Clear();
}

async::Task<> MSound::Activate(async::CancellationToken token) {
  _contract = Quenby::Common::Extensions::Get<CSound>(this);
  _data = co_await async::First(App::Common().ResolveAsync<CData>(), token);
  if (settings) {
    // Opened now, so the first play of each does not stall a frame.
    ClipOf(settings->Music());
    for (const auto& entry : settings->SoundClips()) ClipOf(entry);
  } else {
    TidewellLog::LogError("[MSound] no sound configuration is set: nothing will play");
  }

  auto& bag = _lifetimeDisposables;
  bag.Add(_contract->PlaySound.Subscribe([this](SoundType type) { PlaySound(type); }));
  // The filter lets only true through, so switching sound off is left to SetMuted.
  bag.Add(_data->SoundEnabled.AsObservable().Where([](bool on) { return on; }).Subscribe([this] {
    if (settings) PlayMusic(settings->Music());
  }));
  bag.Add(_contract->PlayLoopedSound.Subscribe([this](SoundType type) { PlayLoopedSound(type); }));
  bag.Add(_contract->StopLoopedSound.Subscribe([this] {
    if (auto* source = loopedSoundSource.Get()) source->Stop();
  }));
  // Not kept: the sound service stays registered for the rest of the run.
  if (App::Common().Resolve<CSound>() != _contract) App::Common().Register(_contract);
  bag.Add(_data->SoundEnabled.Subscribe([this](bool on) { SetMuted(!on); }));
}

// Works on the sources rather than on requests, so a sound already playing falls silent too; an
// unset source is skipped.
void MSound::SetMuted(bool muted) {
  for (auto* source : {musicSource.Get(), soundSource.Get(), loopedSoundSource.Get()})
    if (source) source->SetMute(muted);
}

// Caches by asset id, so entries naming the same asset share one clip object, which PlayLooped
// relies on when it compares pointers. An entry without a clip returns null before the cache is
// touched.
std::shared_ptr<audio::AudioClip> MSound::ClipOf(const Configs::AudioClipSettings& entry) {
  if (!entry.Clip().IsSet()) return nullptr;
  const std::string& id = entry.Clip().id;
  auto it = _clips.find(id);
  if (it == _clips.end()) {
    // A clip that cannot be opened is remembered as missing: its error is logged once.
    it = _clips.emplace(id, audio::AudioClip::Load(assets::Database::Main().Root() / id)).first;
  }
  return it->second;
}

const Configs::SoundClipSettings* MSound::EntryOf(SoundType type) const {
  const Configs::SoundClipSettings* entry = settings ? settings->Find(type) : nullptr;
  if (!entry) TidewellLog::LogWarningFormat("[MSound] {0} sound is missing", NameOf(type));
  return entry;
}

void MSound::PlaySound(SoundType type) {
  if (const auto* entry = EntryOf(type)) PlaySound(*entry);
}

void MSound::PlaySound(const Configs::SoundClipSettings& entry) {
  std::shared_ptr<audio::AudioClip> clip = ClipOf(entry);
  // Warns before the switch is looked at, so a missing clip is reported even with sound off.
  if (!clip) TidewellLog::LogWarningFormat("[MSound] {0} sound is missing", NameOf(entry.Type()));
  if (!_data->SoundEnabled.Value() || !clip) return;
  if (auto* source = soundSource.Get()) source->PlayOneShot(std::move(clip), entry.Volume());
}

void MSound::PlayLoopedSound(SoundType type) {
  if (const auto* entry = EntryOf(type)) PlayLoopedSound(*entry);
}

void MSound::PlayLoopedSound(const Configs::SoundClipSettings& entry) {
  PlayLooped(loopedSoundSource.Get(), entry, "sound", NameOf(entry.Type()));
}

void MSound::PlayMusic(const Configs::MusicClipSettings& entry) {
  PlayLooped(musicSource.Get(), entry, "music", ToString(entry.Type()));
}

void MSound::PlayLooped(audio::AudioSource* source, const Configs::AudioClipSettings& entry,
                        std::string_view kind, std::string_view type_name) {
  std::shared_ptr<audio::AudioClip> clip = ClipOf(entry);
  if (!clip) TidewellLog::LogWarningFormat("[MSound] {0} {1} is missing", type_name, kind);
  if (!source) return;
  // A repeated request for the clip already held skips the setup and goes on to Play; volume and
  // loop are set only along with a new clip.
  if (source->Clip() != clip) {
    source->SetClip(clip);
    source->SetVolume(entry.Volume());
    source->SetLoop(true);
  }
  // With sound off the source is left prepared but not started; for music, the subscription in
  // Activate asks again once sound comes on.
  if (_data->SoundEnabled.Value()) source->Play();
}

}  // namespace Tidewell::Playkit::Managers
