/*
 * Carries the player's progress between the settings store and CData. Activation waits for the
 * configuration, whose sizes the stored lists are fitted to, loads the values and registers the
 * contract. Only after the collection and the vibration module have resolved does it subscribe the
 * writers. From then on integers and switches are written one key at a time, while the two lists
 * are rewritten as whole texts.
 */
#include "game/managers/m_data.h"

#include <vector>

#include "async/first_value.h"
#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/managers/prefs_store.h"
#include "game/managers/prefs_texts.h"
#include "modules/vibrations/c_vibrations_manager.h"

namespace Tidewell::Playkit::Managers {

using Quenby::Common::Modules::Vibrations::CVibrationsManager;
using Utils::TidewellLog;

namespace {

// Long stored texts are cut in messages.
std::string Shown(const std::string& text) {
  // A text of 80 bytes is shown whole; one of 81 is cut to its first 80 followed by three dots.
  constexpr std::size_t kMax = 80;
  return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

// The stored list under `key`, or the list of `defaults` when the key is absent or its text
// cannot be read (logged).
template <class Read>
auto ReadStoredList(std::string_view key, const std::string& defaults, Read read) {
  // The result of parsing `defaults` is dereferenced unchecked, so that text must be readable.
  // Both callers meet this by producing it with the PrefsTexts writer that matches `read`.
  settings::StoredSettings& store = PrefsStore::Get();
  if (store.HasKey(key)) {
    const std::string text = store.GetString(key);
    std::string problem;
    if (auto parsed = read(text, &problem)) return *parsed;
    TidewellLog::LogErrorFormat("[MData] stored \"{0}\" is unusable ({1}): {2}; using its defaults",
                                key, problem, Shown(text));
  }
  return *read(defaults, nullptr);
}

}  // namespace

void MData::OnActivate() {
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void MData::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

// The registration must come before the wait for the collection: MCollection waits for CData
// before it registers CCollection, so swapping the two steps would leave both waiting.
async::Task<> MData::Activate(async::CancellationToken token) {
  _contract = Quenby::Common::Extensions::Get<CData>(this);
  _config = co_await async::First(App::Common().ResolveAsync<CConfig>(), token);
  LoadData();
  _lifetimeDisposables.Add(App::Common().Register(_contract));
  _collection = co_await async::First(App::Common().ResolveAsync<CCollection>(), token);
  co_await BindDataSaving(token);
  // Empties the store only; the values in the contract stay as they are.
  _lifetimeDisposables.Add(_contract->ResetData.Subscribe([] { PrefsStore::Get().DeleteAll(); }));
}

std::size_t MData::SkinCount() const {
  std::size_t count = 0;
  for (const auto& page : _config->CollectionPages()) count += page->skinItemConfigs.size();
  return count;
}

// Needs `_config` for the list lengths, and must finish before the contract is registered, since
// it replaces the list objects that others read through the contract.
void MData::LoadData() {
  settings::StoredSettings& store = PrefsStore::Get();
  _contract->CurrentLevelNumber.SetValue(store.GetInt(PrefsNames::CURRENT_LEVEL, 0));
  _contract->Money.SetValue(store.GetInt(PrefsNames::MONEY, 0));
  _contract->SelectedSkinId.SetValue(store.GetInt(PrefsNames::SELECTED_SKIN, 0));
  _contract->VibrationEnabled.SetValue(GetBoolFromPrefs(PrefsNames::VIBRATION, true));
  _contract->SoundEnabled.SetValue(GetBoolFromPrefs(PrefsNames::SOUND, true));

  std::vector<int> levels = ReadStoredList(PrefsNames::UPGRADES, GetDefaultUpgradesData(),
                                           &PrefsTexts::ReadUpgradeLevels);
  // Negative levels are repaired one by one, so a bad entry does not cost the player the other
  // levels.
  for (std::size_t id = 0; id < levels.size(); ++id) {
    if (levels[id] >= 0) continue;
    TidewellLog::LogWarningFormat("[MData] stored level {0} of upgrade {1} reads as 0", levels[id],
                                  id);
    levels[id] = 0;
  }
  // Upgrades added to the configuration start at level 0; extra stored ones stay as they are.
  const std::size_t upgrades = _config->Upgrades().upgrades.size();
  // Stored levels 3 and 1 with four configured upgrades become 3, 1, 0, 0. The check keeps resize
  // from cutting a longer list.
  if (levels.size() < upgrades) levels.resize(upgrades, 0);
  _contract->UpgradeLevels = std::make_shared<rx::ReactiveCollection<int>>(std::move(levels));

  std::vector<SkinItemData> skins =
      ReadStoredList(PrefsNames::SKIN_ITEMS, GetDefaultSkinItemsData(), &PrefsTexts::ReadSkinItems);
  // A stored list can parse and still be empty. Without this step the resize below would fill it
  // with locked skins only, and the player would not own even the first.
  if (skins.empty()) skins = *PrefsTexts::ReadSkinItems(GetDefaultSkinItemsData());
  // New skins are locked; extra stored ones stay as they are.
  if (skins.size() < SkinCount()) skins.resize(SkinCount(), SkinItemData{false});
  _contract->SkinItemsData =
      std::make_shared<rx::ReactiveCollection<SkinItemData>>(std::move(skins));
}

// Runs after LoadData, so the writers are attached to loaded values and not to the contract's
// initial ones.
async::Task<> MData::BindDataSaving(async::CancellationToken token) {
  auto vibrations = co_await async::First(
      Quenby::Common::Modules::All().ResolveAsync<CVibrationsManager>(), token);
  // The vibration module starts switched on; the stored switch replaces that.
  vibrations->VibrationsEnabled.SetValue(_contract->VibrationEnabled.Value());

  auto& bag = _lifetimeDisposables;
  // Builds a writer for one key. It keeps only a view of the key, which is fine for the PrefsNames
  // constants because they live as long as the program.
  auto store_int = [](std::string_view key) {
    return [key](int value) { PrefsStore::Get().SetInt(key, value); };
  };
  bag.Add(_contract->Money.Subscribe(store_int(PrefsNames::MONEY)));
  bag.Add(_contract->CurrentLevelNumber.Subscribe(store_int(PrefsNames::CURRENT_LEVEL)));
  bag.Add(_contract->SelectedSkinId.Subscribe(store_int(PrefsNames::SELECTED_SKIN)));
  // The settings menu switches vibration on the module's contract: that is the stored switch,
  // and this contract follows it.
  bag.Add(vibrations->VibrationsEnabled.Subscribe([this](bool on) {
    SetBoolToPrefs(PrefsNames::VIBRATION, on);
    _contract->VibrationEnabled.SetValue(on);
  }));
  bag.Add(
      _contract->SoundEnabled.Subscribe([](bool on) { SetBoolToPrefs(PrefsNames::SOUND, on); }));
  // Like the ints, the texts mirror the contract from now on (defaults and repairs included).
  StoreUpgradeLevels();
  StoreSkinItems();
  bag.Add(_contract->OnUpgrade.Subscribe([this] { StoreUpgradeLevels(); }));
  // The item's id is its index in the stored list. A null item or an id outside the list is
  // dropped before anything is written.
  bag.Add(_collection->OnItemUnlocked.Subscribe([this](const CCollection::ItemRef& item) {
    if (!item) return;
    auto& skins = *_contract->SkinItemsData;
    if (item->Id < 0 || static_cast<std::size_t>(item->Id) >= skins.Count()) {
      TidewellLog::LogErrorFormat("[MData] unlocked skin {0} has no stored entry", item->Id);
      return;
    }
    skins.Set(static_cast<std::size_t>(item->Id), SkinItemData{true});
    StoreSkinItems();
  }));
}

void MData::StoreSkinItems() {
  PrefsStore::Get().SetString(PrefsNames::SKIN_ITEMS,
                              PrefsTexts::WriteSkinItems(_contract->SkinItemsData->Items()));
}

// Writes the list as it stands at the call, so a level has to be changed before OnUpgrade executes
// for the change to be stored.
void MData::StoreUpgradeLevels() {
  PrefsStore::Get().SetString(PrefsNames::UPGRADES,
                              PrefsTexts::WriteUpgradeLevels(_contract->UpgradeLevels->Items()));
}

// Switches are stored as integers, and any value but 0 reads as true. HasKey tells a stored 0,
// which means off, from an absent key, which gives `noKeyResult`.
bool MData::GetBoolFromPrefs(std::string_view prefKey, bool noKeyResult) {
  settings::StoredSettings& store = PrefsStore::Get();
  return store.HasKey(prefKey) ? store.GetInt(prefKey) != 0 : noKeyResult;
}

void MData::SetBoolToPrefs(std::string_view prefKey, bool setValue) {
  PrefsStore::Get().SetInt(prefKey, setValue ? 1 : 0);
}

// Returned as text so that defaults pass through the same reader as stored data; three upgrades
// give the text of three zeros.
std::string MData::GetDefaultUpgradesData() const {
  return PrefsTexts::WriteUpgradeLevels(std::vector<int>(_config->Upgrades().upgrades.size(), 0));
}

std::string MData::GetDefaultSkinItemsData() const {
  std::vector<SkinItemData> skins(SkinCount(), SkinItemData{false});
  // With no skin configured the list is empty, and front() must not be called on it.
  if (!skins.empty()) skins.front().IsUnlocked = true;  // the first skin is owned from the start
  return PrefsTexts::WriteSkinItems(skins);
}

}  // namespace Tidewell::Playkit::Managers
