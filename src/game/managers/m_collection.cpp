/*
 * Turns the configured skin pages and the stored unlock flags into the live collection, then
 * serves purchases and the offer to open the collection. Activation runs as a coroutine: it waits
 * for configuration and data, builds the items, registers the contract and only then waits for
 * CGame. The orders are bound last, so one executed earlier finds no handler here. Buying and
 * offering share the same page price, which depends on how many skins of that page are owned.
 */
#include "game/managers/m_collection.h"

#include <algorithm>
#include <vector>

#include "async/first_value.h"
#include "common/weight_extension.h"
#include "frame/app.h"
#include "frame/contract_extension.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"

namespace Tidewell::Playkit::Managers {

using Utils::TidewellLog;

// The waits in Activate are tied to the bag that OnDeactivate clears, so a deactivated manager
// does not go on activating.
void MCollection::OnActivate() {
  async::Forget(Activate(async::CancelWith(_lifetimeDisposables)));
}

void MCollection::OnDeactivate() {
  _lifetimeDisposables.Clear();
}

async::Task<> MCollection::Activate(async::CancellationToken token) {
  _contract = Quenby::Common::Extensions::Get<CCollection>(this);
  _config = co_await async::First(App::Common().ResolveAsync<CConfig>(), token);
  _data = co_await async::First(App::Common().ResolveAsync<CData>(), token);
  _guiManager =
      co_await async::First(Quenby::Common::Modules::All().ResolveAsync<Gui::CGUI>(), token);
  // The items must exist before the contract is registered, because whoever resolves CCollection
  // may read them at once.
  InitSkins();
  // Not kept: the collection stays registered for the rest of the run.
  if (App::Common().Resolve<CCollection>() != _contract) App::Common().Register(_contract);
  // This wait has to follow the registration: MGame registers CGame only after CCollection
  // resolves, so in the opposite order each would wait for the other forever.
  _game = co_await async::First(App::Common().ResolveAsync<CGame>(), token);

  auto& bag = _lifetimeDisposables;
  bag.Add(_contract->BuyRandomSkinItem.Subscribe([this](int page) { BuyRandomSkinItem(page); }));
  bag.Add(_contract->OpenIfAvailable.Subscribe([this] { OpenIfEnoughMoney(); }));
  bag.Add(_data->SelectedSkinId.Subscribe(
      [this](int id) { _contract->SelectedItem.SetValue(_contract->GetItem(id)); }));
}

// Ids run on across the pages and index the stored flags: with pages of 3 and 4 skins, the second
// page holds ids 3 to 6. Clearing first keeps a repeated run from appending the pages twice.
void MCollection::InitSkins() {
  _contract->Items.clear();
  const auto& flags = *_data->SkinItemsData;
  int id = 0;
  for (const auto& page : _config->CollectionPages()) {
    auto items = std::make_shared<CCollection::Page>();
    for (const auto& skin : page->skinItemConfigs) {
      auto item = std::make_shared<CollectionItem>();
      item->Id = id;
      item->Preview = skin.preview;
      item->SetWeight(skin.weight);
      item->TintColor = skin.tintColor;
      item->TrailColor = skin.trailColor;
      // Player data extends the stored flags to every configured skin.
      item->IsUnlocked = static_cast<std::size_t>(id) < flags.Count() &&
                         flags[static_cast<std::size_t>(id)].IsUnlocked;
      items->Add(std::move(item));
      ++id;
    }
    _contract->Items.push_back(std::move(items));
  }
}

bool MCollection::IsPage(int pageNum) const {
  return pageNum >= 0 && pageNum < static_cast<int>(_contract->Items.size());
}

// Does not check the page number; callers pass one that IsPage accepts.
int MCollection::UnlockedCount(int pageNum) const {
  const auto& page = *_contract->Items[static_cast<std::size_t>(pageNum)];
  return static_cast<int>(
      std::count_if(page.begin(), page.end(), [](const auto& item) { return item->IsUnlocked; }));
}

int MCollection::GetPrice(int pageNum) const {
  return _config->CollectionPages()[static_cast<std::size_t>(pageNum)]->GetSkinItemPrice(
      UnlockedCount(pageNum));
}

// Refuses silently when the page is sold out or the money is short. The flag is set before
// OnItemBought executes, so its subscribers already see the skin as owned.
void MCollection::BuyRandomSkinItem(int pageNum) {
  if (!IsPage(pageNum)) {
    TidewellLog::LogErrorFormat("[MCollection] there is no collection page {0}", pageNum);
    return;
  }
  std::vector<CCollection::ItemRef> locked;
  for (const auto& item : *_contract->Items[static_cast<std::size_t>(pageNum)])
    if (!item->IsUnlocked) locked.push_back(item);
  // Taken before the unlock, as the price follows the number owned: with two skins owned it is
  // GetSkinItemPrice(2).
  const int price = GetPrice(pageNum);
  if (locked.empty()) return;
  if (_data->Money.Value() < price) return;
  _data->Money.SetValue(_data->Money.Value() - price);
  CCollection::ItemRef item = Quenby::Common::Extensions::WeightExtension::GetRandomWeight(locked);
  item->IsUnlocked = true;
  _contract->OnItemBought.Execute(item);
}

// Opens the first page, in order, that still has a locked skin and whose price the money covers.
// Money equal to the price is enough, as in BuyRandomSkinItem.
void MCollection::OpenIfEnoughMoney() {
  if (_contract->GetLockedItems().empty()) return;
  for (int page = 0; IsPage(page); ++page) {
    // A page whose skins are all owned has nothing to sell, whatever its last price.
    if (UnlockedCount(page) ==
        static_cast<int>(_contract->Items[static_cast<std::size_t>(page)]->Count()))
      continue;
    if (_data->Money.Value() >= GetPrice(page)) {
      ShowCollectionScreen(page);
      return;
    }
  }
}

void MCollection::ShowCollectionScreen(int /*page*/) {}

}  // namespace Tidewell::Playkit::Managers
