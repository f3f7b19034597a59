/*
 * Checks how the skin collection is built from configured pages and stored flags, and how buying,
 * selecting and opening its screen behave. The fixture fills the store first and then adds
 * configuration, player data and the collection. Tests drive the collection through its commands
 * and watch the results in events, player data and the store. A purchase takes two steps: the buy
 * command takes the coins and announces a skin, and a later unlock command stores that skin's
 * flag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/random.h"
#include "game_test_support.h"

namespace game_test {
namespace {

using Keys = Managers::MData::PrefsNames;
using Quenby::Common::Misc::Random;

// The collection with its screen call recorded instead of shown.
class RecordingCollection : public Managers::MCollection {
 public:
  // Page numbers in the order of the calls. An empty list means the screen was not asked for.
  std::vector<int> shown_pages;

 protected:
  void ShowCollectionScreen(int page) override { shown_pages.push_back(page); }
};

// Builds the stored form of the flags without spaces, because the tests compare it with the store
// as plain text. A comma goes before each entry but the first, and an empty list gives a bare pair
// of brackets.
std::string SkinsText(const std::vector<bool>& unlocked) {
  std::string out = "[";
  for (std::size_t i = 0; i < unlocked.size(); ++i)
    out += std::string(i ? "," : "") +
           (unlocked[i] ? R"({"IsUnlocked":true})" : R"({"IsUnlocked":false})");
  return out + "]";
}

std::vector<int> Ids(const std::vector<CCollection::ItemRef>& items) {
  std::vector<int> ids;
  for (const auto& item : items) ids.push_back(item->Id);
  return ids;
}

class SkinCollection : public GameTest {
 protected:
  // Configuration, player data and the collection, with these skins owned.
  RecordingCollection& Start(CConfig::PageList pages, const std::vector<bool>& owned,
                             int money = 0) {
    // The store has to be filled before MData is added, so that the player data finds these flags
    // and coins when it loads.
    Store().SetString(Keys::SKIN_ITEMS, SkinsText(owned));
    Store().SetInt(Keys::MONEY, money);
    AddConfig(std::move(pages));
    AddVibrations();
    AddGui();
    Add<Managers::MData>("MData");
    auto& collection = Add<RecordingCollection>("MCollection");
    AddGameFlow();
    return collection;
  }
};

TEST_F(SkinCollection, ItemsFollowThePagesInOrderWithTheStoredFlags) {
  // Ids run on across pages: three skins take 0 to 2, and the two on the next page take 3 and 4.
  // The flags are matched by id, which leaves 1, 3 and 4 locked.
  Start({Page(3, {100}), Page(2, {100})}, {true, false, true, false, false});
  auto collection = Collection();
  ASSERT_EQ(collection->Items.size(), 2u);
  EXPECT_EQ(Ids(collection->Items[0]->Items()), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(Ids(collection->Items[1]->Items()), std::vector<int>({3, 4}));
  EXPECT_EQ(Ids(collection->GetLockedItems()), std::vector<int>({1, 3, 4}));
  EXPECT_EQ(collection->GetItem(4), collection->Items[1]->Items()[1]);
  EXPECT_EQ(collection->GetItem(9), nullptr);
}

TEST_F(SkinCollection, APurchaseCostsThePriceForTheOwnedCountAndDrawsALockedSkin) {
  struct Case {
    const char* name;
    std::vector<bool> owned;  // of the first page's five skins
    int money;
    int page;
    bool bought;
    int money_after;
  };
  // With none owned the price is 200, so 250 coins leave 50. With two or four owned it is 400, so
  // 400 coins leave 0 and 1000 leave 600. A refused purchase leaves the coins as they were.
  const Case cases[] = {
      {"two owned: the second price, exactly affordable",
       {true, true, false, false, false},
       400,
       0,
       true,
       0},
      {"one short of the price", {true, true, false, false, false}, 399, 0, false, 399},
      {"none owned: the first price", {false, false, false, false, false}, 250, 0, true, 50},
      {"beyond the prices: the last one", {true, true, true, true, false}, 1000, 0, true, 600},
      {"all owned: nothing to buy", {true, true, true, true, true}, 5000, 0, false, 5000},
      {"no such page", {true, false, false, false, false}, 5000, 4, false, 5000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Start({Page(5, {200, 400}), Page(1, {100})}, c.owned, c.money);
    std::vector<CCollection::ItemRef> bought;
    auto watch = Collection()->OnItemBought.Subscribe(
        [&](const CCollection::ItemRef& item) { bought.push_back(item); });
    Collection()->BuyRandomSkinItem.Execute(c.page);
    // Ends the subscription while the vector that its handler captured by reference is still in
    // scope.
    watch.Dispose();
    // This must be an ASSERT, because the checks further down index the first element.
    ASSERT_EQ(bought.size(), c.bought ? 1u : 0u);
    EXPECT_EQ(Data()->Money.Value(), c.money_after);
    EXPECT_EQ(Store().GetInt(Keys::MONEY), c.money_after) << "coins are stored when spent";
    if (!c.bought) continue;
    EXPECT_TRUE(bought[0]->IsUnlocked);
    // The first page holds ids 0 to 4 and the other page's single skin has id 5, so this shows
    // that the draw stayed on the requested page.
    EXPECT_LT(bought[0]->Id, 5);
    EXPECT_FALSE(c.owned[static_cast<std::size_t>(bought[0]->Id)]) << "an owned skin was drawn";
  }
}

TEST_F(SkinCollection, ABoughtSkinIsStoredOnlyOnceItsUnlockHasBeenPresented) {
  Start({Page(3, {100})}, {true, false, false}, 100);
  CCollection::ItemRef bought;
  auto watch = Collection()->OnItemBought.Subscribe(
      [&](const CCollection::ItemRef& item) { bought = item; });
  Collection()->BuyRandomSkinItem.Execute(0);
  ASSERT_NE(bought, nullptr);
  // The purchase has gone through, yet the stored flags are still the old ones. The unlock command
  // on the next line is what writes them.
  EXPECT_EQ(Store().GetString(Keys::SKIN_ITEMS), SkinsText({true, false, false}));
  Collection()->OnItemUnlocked.Execute(bought);
  std::vector<bool> expected = {true, false, false};
  // Which of the two locked skins comes up is random, so the expected text is built from the one
  // that was drawn.
  expected[static_cast<std::size_t>(bought->Id)] = true;
  EXPECT_EQ(Store().GetString(Keys::SKIN_ITEMS), SkinsText(expected));
  watch.Dispose();
}

TEST_F(SkinCollection, TheDrawFollowsTheWeightsOfTheLockedSkins) {
  // A fixed seed makes the draws repeatable, so the bands below do not fail by chance from run to
  // run.
  Random::Seed(7);
  // At a price of 1, a million coins easily cover the 4000 draws.
  Start({Page(4, {1}, {5, 1, 1, 2})}, {true, false, false, false}, 1000000);
  auto collection = Collection();
  std::vector<int> drawn(4, 0);
  auto watch = collection->OnItemBought.Subscribe([&](const CCollection::ItemRef& item) {
    ++drawn[static_cast<std::size_t>(item->Id)];
    item->IsUnlocked = false;  // sold again, so every draw is among the same three
  });
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) collection->BuyRandomSkinItem.Execute(0);
  watch.Dispose();
  EXPECT_EQ(drawn[0], 0) << "the owned skin (weight 5) is never drawn";
  // Weights 1, 1, 2: the third is drawn half of the time (a 4-sigma band around 2000).
  EXPECT_NEAR(drawn[3], draws / 2, 130);
  // A quarter of 4000 is 1000. The standard deviation is the root of 4000 x 0.25 x 0.75, about
  // 27.4, and four of them give the 110.
  EXPECT_NEAR(drawn[1], draws / 4, 110);
}

TEST_F(SkinCollection, TheSelectedItemFollowsTheSelectedSkinId) {
  Store().SetInt(Keys::SELECTED_SKIN, 3);
  Start({Page(3, {100}), Page(2, {100})}, {true, false, false, false, false});
  auto collection = Collection();
  ASSERT_NE(collection->SelectedItem.Value(), nullptr);
  // Skin 3 is locked here, so the selection follows the id alone and does not require ownership.
  EXPECT_EQ(collection->SelectedItem.Value()->Id, 3);
  Data()->SelectedSkinId.SetValue(7);
  EXPECT_EQ(collection->SelectedItem.Value(), nullptr) << "no item has id 7";
  Data()->SelectedSkinId.SetValue(1);
  EXPECT_EQ(collection->SelectedItem.Value(), collection->GetItem(1));
}

TEST_F(SkinCollection, OpenIfAvailableOpensTheFirstPageThatHasSomethingAffordable) {
  struct Case {
    const char* name;
    std::vector<bool> owned;  // page 0 has two skins at 500, page 1 two at 100
    int money;
    std::optional<int> page;
  };
  // Pages are tried in order. With 150 coins the first page at 500 is out of reach and the second
  // at 100 is not, so page 1 opens. A page without locked skins is passed over however many coins
  // there are.
  const Case cases[] = {
      {"only the second page is affordable", {true, false, false, false}, 150, 1},
      {"the first page wins when both are", {true, false, false, false}, 600, 0},
      {"nothing affordable", {true, false, false, false}, 50, std::nullopt},
      {"a full first page is skipped", {true, true, false, false}, 1000, 1},
      {"everything owned", {true, true, true, true}, 1000, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    auto& collection = Start({Page(2, {500}), Page(2, {100})}, c.owned, c.money);
    Collection()->OpenIfAvailable.Execute();
    // A missing page number turns into an empty list, so the comparison also fails when the screen
    // is opened without need or twice.
    EXPECT_EQ(collection.shown_pages, c.page ? std::vector<int>({*c.page}) : std::vector<int>());
  }
}

TEST_F(SkinCollection, ItWaitsForTheGuiContractBeforeRegistering) {
  AddConfig();
  AddVibrations();
  Add<Managers::MData>("MData");
  Add<Managers::MCollection>("MCollection");
  // The collection object has been added but cannot be looked up until AddGui supplies what it
  // waits for.
  EXPECT_EQ(Collection(), nullptr);
  AddGui();
  EXPECT_NE(Collection(), nullptr);
  EXPECT_EQ(Store().GetString(Keys::UPGRADES), "[0,0,0]") << "player data bound its saving";
}

}  // namespace
}  // namespace game_test
