/*
 * Runs the player-data manager against a settings store and checks both directions: what a start
 * reads from the stored keys, and what later changes write back. Tests either plant keys through
 * Store() and then call StartAll, or start first and change the contract that Data() returns.
 * Restart drops the running managers while the store keeps its contents, so the next StartAll has
 * to rebuild everything from stored text. Writing begins only once the vibration module, the GUI
 * and the collection have been added, which the first test shows by adding them one after another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_test_support.h"

namespace game_test {
namespace {

using Keys = Managers::MData::PrefsNames;

// Builds the stored form of the skin list byte for byte, without spaces: {true, false} gives
// [{"IsUnlocked":true},{"IsUnlocked":false}]. It serves both as planted input and as the expected
// text of a string comparison, so a change in the writer's spacing fails tests even when the JSON
// means the same.
std::string SkinsText(std::vector<bool> unlocked) {
  std::string out = "[";
  for (std::size_t i = 0; i < unlocked.size(); ++i)
    out += std::string(i ? "," : "") +
           (unlocked[i] ? R"({"IsUnlocked":true})" : R"({"IsUnlocked":false})");
  return out + "]";
}

std::vector<bool> Unlocked(const CData& data) {
  std::vector<bool> out;
  for (const auto& skin : *data.SkinItemsData) out.push_back(skin.IsUnlocked);
  return out;
}

std::vector<int> Levels(const CData& data) {
  return data.UpgradeLevels->Items();
}

class PlayerData : public GameTest {};

TEST_F(PlayerData, FirstStartHasTheDefaultsAndStoresThemOnlyOnceSavingIsBound) {
  // Two pages of 4 and 5 skins make one flat list of 9 flags, and the 3 upgrades make [0,0,0].
  // Only the first skin starts unlocked.
  AddConfig({Page(4, {100}), Page(5, {200})}, 3);
  Add<Managers::MData>("MData");
  auto data = Data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Unlocked(*data),
            std::vector<bool>({true, false, false, false, false, false, false, false, false}));
  EXPECT_EQ(Levels(*data), std::vector<int>({0, 0, 0}));
  EXPECT_EQ(data->Money.Value(), 0);
  EXPECT_EQ(data->CurrentLevelNumber.Value(), 0);
  EXPECT_TRUE(data->SoundEnabled.Value());
  EXPECT_TRUE(data->VibrationEnabled.Value());
  EXPECT_FALSE(Store().HasKey(Keys::MONEY)) << "nothing is written before saving is bound";

  AddVibrations();
  AddGui();
  Add<Managers::MCollection>("MCollection");
  // The fallback of -1 tells a stored 0 from a missing key; with the usual 0 these checks would
  // pass on an empty store.
  EXPECT_EQ(Store().GetInt(Keys::MONEY, -1), 0);
  EXPECT_EQ(Store().GetInt(Keys::CURRENT_LEVEL, -1), 0);
  EXPECT_EQ(Store().GetInt(Keys::SELECTED_SKIN, -1), 0);
  EXPECT_EQ(Store().GetInt(Keys::SOUND, -1), 1);
  EXPECT_EQ(Store().GetInt(Keys::VIBRATION, -1), 1);
  EXPECT_EQ(Store().GetString(Keys::UPGRADES), "[0,0,0]");
  EXPECT_EQ(Store().GetString(Keys::SKIN_ITEMS),
            SkinsText({true, false, false, false, false, false, false, false, false}));
}

TEST_F(PlayerData, StoredValuesAreLoadedAndTheStoredVibrationSwitchReachesTheModule) {
  Store().SetInt(Keys::MONEY, 250);
  Store().SetInt(Keys::CURRENT_LEVEL, 7);
  Store().SetInt(Keys::SELECTED_SKIN, 3);
  Store().SetInt(Keys::SOUND, 0);
  Store().SetInt(Keys::VIBRATION, 0);
  Store().SetString(Keys::UPGRADES, "[2,0,1]");
  // Nine flags and three levels match the lengths that StartAll configures, so nothing is padded
  // here and the values must come back exactly as planted.
  Store().SetString(Keys::SKIN_ITEMS,
                    SkinsText({true, true, false, true, false, false, false, false, false}));
  StartAll();
  auto data = Data();
  EXPECT_EQ(data->Money.Value(), 250);
  EXPECT_EQ(data->CurrentLevelNumber.Value(), 7);
  EXPECT_EQ(data->SelectedSkinId.Value(), 3);
  EXPECT_FALSE(data->SoundEnabled.Value());
  EXPECT_FALSE(data->VibrationEnabled.Value());
  EXPECT_FALSE(Vibrations()->VibrationsEnabled.Value());
  EXPECT_EQ(Levels(*data), std::vector<int>({2, 0, 1}));
  EXPECT_EQ(Unlocked(*data),
            std::vector<bool>({true, true, false, true, false, false, false, false, false}));
}

// Unlike a negative upgrade level, which loads as 0, a negative level number is neither corrected
// in memory nor rewritten in the store.
TEST_F(PlayerData, ANegativeStoredLevelNumberIsKeptAsStored) {
  Store().SetInt(Keys::CURRENT_LEVEL, -3);
  StartAll();
  EXPECT_EQ(Data()->CurrentLevelNumber.Value(), -3);
  EXPECT_EQ(Store().GetInt(Keys::CURRENT_LEVEL), -3);
}

TEST_F(PlayerData, AnUnusableStoredTextGivesThatKeysDefaultsAndKeepsEveryOtherKey) {
  struct Case {
    std::string key;
    std::string text;  // stored as a text; "#int" stores an int under the key instead
  };
  // Each row breaks one key in a different way: no JSON at all, an object where a list belongs, a
  // text or a fraction among the levels, a number too large for a 32-bit int, an int under a text
  // key, a flag that is not a boolean, entries that are not objects, a missing closing bracket.
  const Case cases[] = {
      {std::string(Keys::UPGRADES), "not json"},
      {std::string(Keys::UPGRADES), "{\"a\":1}"},
      {std::string(Keys::UPGRADES), "[1,\"x\",2]"},
      {std::string(Keys::UPGRADES), "[1.5,0,0]"},
      {std::string(Keys::UPGRADES), "[99999999999,0,0]"},
      {std::string(Keys::UPGRADES), "#int"},
      {std::string(Keys::SKIN_ITEMS), "[{\"IsUnlocked\":1}]"},
      {std::string(Keys::SKIN_ITEMS), "[true,false]"},
      {std::string(Keys::SKIN_ITEMS), "[{\"IsUnlocked\":true}"},
      {std::string(Keys::SKIN_ITEMS), ""},
  };
  const std::string upgrades_default = "[0,0,0]";
  const std::string skins_default =
      SkinsText({true, false, false, false, false, false, false, false, false});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " = " + c.text);
    // The store outlives each case, so it is emptied and refilled with good values first;
    // otherwise the key broken by the previous row would still be there.
    Store().DeleteAll();
    Store().SetInt(Keys::MONEY, 123);
    Store().SetString(Keys::UPGRADES, "[1,1,1]");
    Store().SetString(Keys::SKIN_ITEMS,
                      SkinsText({true, true, true, false, false, false, false, false, false}));
    // The key already holds a good text at this point, so this also replaces a value of one type
    // with another.
    if (c.text == "#int") {
      Store().SetInt(c.key, 5);
    } else {
      Store().SetString(c.key, c.text);
    }
    // Cleared before the start so that the count at the end of the loop covers this case's
    // messages only.
    logs.Clear();
    Restart();
    StartAll();
    auto data = Data();
    EXPECT_EQ(data->Money.Value(), 123);
    const bool upgrades_broken = c.key == Keys::UPGRADES;
    // The store is read after the start, so the broken key must have been rewritten with its
    // defaults while the other list keeps its planted text.
    EXPECT_EQ(Store().GetString(Keys::UPGRADES), upgrades_broken ? upgrades_default : "[1,1,1]");
    EXPECT_EQ(Store().GetString(Keys::SKIN_ITEMS),
              upgrades_broken
                  ? SkinsText({true, true, true, false, false, false, false, false, false})
                  : skins_default);
    EXPECT_EQ(LinesWith("[MData] stored \"" + c.key + "\" is unusable").size(), 1u);
  }
}

TEST_F(PlayerData, StoredListsAreFittedToTheConfiguration) {
  struct Case {
    const char* name;
    std::string upgrades;
    std::string skins;
    std::vector<int> levels;
    std::vector<bool> unlocked;
  };
  const std::vector<bool> first_only = {true,  false, false, false, false,
                                        false, false, false, false};
  // In the first row "[4]" becomes 4, 0, 0, and two skin flags grow to nine. The first skin stays
  // locked there because it is granted only when the list has no entries, as the last row shows.
  // Longer lists are not cut: five levels survive although three upgrades are configured.
  const Case cases[] = {
      {"shorter lists: new upgrades at 0, new skins locked",
       "[4]",
       SkinsText({false, true}),
       {4, 0, 0},
       {false, true, false, false, false, false, false, false, false}},
      {"longer lists keep their extra entries",
       "[1,2,3,4,5]",
       SkinsText({true, false, false, false, false, false, false, false, false, true, true}),
       {1, 2, 3, 4, 5},
       {true, false, false, false, false, false, false, false, false, true, true}},
      {"a negative upgrade level reads as 0",
       "[-2,1,0]",
       SkinsText(first_only),
       {0, 1, 0},
       first_only},
      {"an empty skin list owns the first skin, as on a first start",
       "[0,0,0]",
       "[]",
       {0, 0, 0},
       first_only},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store().DeleteAll();
    Store().SetString(Keys::UPGRADES, c.upgrades);
    Store().SetString(Keys::SKIN_ITEMS, c.skins);
    Restart();
    StartAll();
    EXPECT_EQ(Levels(*Data()), c.levels);
    EXPECT_EQ(Unlocked(*Data()), c.unlocked);
  }
}

// No frame runs between a change and its check, so each write has to happen inside SetValue
// itself.
TEST_F(PlayerData, EveryValueIsWrittenAsItChanges) {
  StartAll();
  auto data = Data();
  data->Money.SetValue(40);
  data->CurrentLevelNumber.SetValue(2);
  data->SelectedSkinId.SetValue(5);
  data->SoundEnabled.SetValue(false);
  // Switched on the module, not on the player data: the change has to travel from there into both
  // the contract and the store.
  Vibrations()->VibrationsEnabled.SetValue(false);
  EXPECT_EQ(Store().GetInt(Keys::MONEY), 40);
  EXPECT_EQ(Store().GetInt(Keys::CURRENT_LEVEL), 2);
  EXPECT_EQ(Store().GetInt(Keys::SELECTED_SKIN), 5);
  EXPECT_EQ(Store().GetInt(Keys::SOUND, -1), 0);
  EXPECT_EQ(Store().GetInt(Keys::VIBRATION, -1), 0);
  EXPECT_FALSE(data->VibrationEnabled.Value());
}

TEST_F(PlayerData, UpgradeLevelsAreStoredWhenOnUpgradeIsExecutedAndNotBefore) {
  StartAll();
  auto data = Data();
  // Setting a level changes memory only. Code that raises a level must also execute OnUpgrade, or
  // the new level is gone after a restart.
  data->UpgradeLevels->Set(1, 2);
  EXPECT_EQ(Store().GetString(Keys::UPGRADES), "[0,0,0]");
  data->OnUpgrade.Execute();
  EXPECT_EQ(Store().GetString(Keys::UPGRADES), "[0,2,0]");
}

TEST_F(PlayerData, AnUnlockedSkinRewritesTheWholeText) {
  StartAll();
  Collection()->OnItemUnlocked.Execute(Collection()->GetItem(6));
  EXPECT_EQ(Store().GetString(Keys::SKIN_ITEMS),
            SkinsText({true, false, false, false, false, false, true, false, false}));
  EXPECT_TRUE((*Data()->SkinItemsData)[6].IsUnlocked);
}

TEST_F(PlayerData, VibrationSwitchedOffStaysOffAfterARestart) {
  StartAll();
  Vibrations()->VibrationsEnabled.SetValue(false);
  Restart();
  StartAll();
  EXPECT_FALSE(Vibrations()->VibrationsEnabled.Value());
  EXPECT_FALSE(Data()->VibrationEnabled.Value());
  // Catches a start that writes an enabled switch over the stored 0.
  EXPECT_EQ(Store().GetInt(Keys::VIBRATION, -1), 0);
}

TEST_F(PlayerData, ResetDataErasesTheWholeStoreButNotTheContract) {
  StartAll();
  Data()->Money.SetValue(99);
  // A key that player data does not own, planted to show that the reset empties the whole store
  // and not just its own keys.
  Store().SetString("qualitySettings", "High");
  Data()->ResetData.Execute();
  for (auto key : {Keys::MONEY, Keys::CURRENT_LEVEL, Keys::SKIN_ITEMS, Keys::UPGRADES, Keys::SOUND,
                   Keys::VIBRATION, Keys::SELECTED_SKIN, std::string_view("qualitySettings")})
    EXPECT_FALSE(Store().HasKey(key)) << key;
  EXPECT_EQ(Data()->Money.Value(), 99);
}

TEST_F(PlayerData, DeactivationStopsTheWritersAndUnregisters) {
  StartAll();
  // Taken before the deactivation, because Data() returns null afterwards; the kept pointer lets
  // the test change a contract that nobody saves any more.
  auto data = Data();
  Host().FindObjectOfType<Managers::MData>()->Owner().SetActive(false);
  data->Money.SetValue(77);
  EXPECT_EQ(Store().GetInt(Keys::MONEY), 0);
  EXPECT_EQ(Data(), nullptr);
}

}  // namespace
}  // namespace game_test
