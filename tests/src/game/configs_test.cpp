/*
 * Tests the configuration assets in three ways: the authored files against design rules, a small
 * generated set against the limits checked at load, and bare config objects for their computed
 * values and defaults. The first two use one shared type registry, with a new database for each
 * test. For the limits, the files are held as JSON in memory, one value is broken, everything is
 * written to a temporary folder and loaded, and the first LoadError is compared with the expected
 * pointer and detail.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

#include "assets/database.h"
#include "assets/load_error.h"
#include "assets/registry.h"
#include "authoring/scene_types.h"
#include "common/errors.h"
#include "game/configs/collection_config.h"
#include "game/configs/color_config.h"
#include "game/configs/core_config.h"
#include "game/configs/register_config_types.h"
#include "game/configs/sound_config.h"
#include "game/configs/upgrades_config.h"
#include "game/infos/register_info_types.h"
#include "game/managers/sound_type.h"
#include "game_test_support.h"
#include "modules/vibrations/register_vibrations_types.h"
#include "modules/vibrations/vibrations_config.h"

namespace game_test {
namespace {

using nlohmann::json;

// Fills the registry on first use and keeps it for the whole process. The static initialiser makes
// the registrations run once, however many tests build a database on the registry.
assets::Registry& ConfigRegistry() {
  static assets::Registry registry;
  static bool done = [] {
    Configs::RegisterConfigTypes(registry);
    Quenby::Common::Modules::Vibrations::RegisterVibrationsTypes(registry);
    // The configured levels and templates are made of these.
    authoring::RegisterSceneTypes(registry);
    Tidewell::Playkit::Infos::RegisterInfoTypes(registry);
    return true;
  }();
  (void)done;
  return registry;
}

// ---------------------------------------------------------------- the authored assets

class AuthoredConfiguration : public ::testing::Test {
 protected:
  // These tests read the game's real asset folder, so an edit to an asset can fail them without
  // any change to the code.
  AuthoredConfiguration() : database_(ConfigRegistry()) { database_.SetRoot(PLAYKIT_ASSETS_DIR); }
  template <class T>
  std::shared_ptr<const T> Load(const std::string& id) {
    return database_.Load<T>(id);
  }
  assets::Database database_;
};

TEST_F(AuthoredConfiguration, LevelsAndRewardsAreEnoughAndRewardsGrow) {
  auto core = Load<Configs::CoreConfig>("configs/core_config.json");
  EXPECT_GE(core->levels.size(), 12u);
  // Must stop the test here: back() below has no defined result on an empty list.
  ASSERT_FALSE(core->levelRewards.empty());
  // Each reward is compared with the one before it and has to be strictly larger, so two equal
  // neighbours fail too.
  for (std::size_t i = 1; i < core->levelRewards.size(); ++i)
    EXPECT_GT(core->levelRewards[i], core->levelRewards[i - 1]) << "reward " << i;
  // Asks for a level far past the end of the list, where the last reward keeps being paid.
  EXPECT_EQ(core->RewardOf(100), core->levelRewards.back());
  EXPECT_EQ(core->paintBullets.size(), 3u);
  EXPECT_FALSE(core->congratulationsWords.empty());
}

TEST_F(AuthoredConfiguration, SchemesAreSaturatedColoursThatReadOnWhite) {
  auto color = Load<Configs::ColorConfig>("configs/color_config.json");
  ASSERT_GE(color->colorSchemes.size(), 6u);
  for (const auto& scheme : color->colorSchemes) {
    // The spread between the strongest and the weakest channel serves as the measure of
    // saturation. Pure red gives 1 - 0 = 1 and passes; a pale (1, 0.6, 0.6) gives 0.4 and fails.
    const float high = std::max({scheme.color.r, scheme.color.g, scheme.color.b});
    const float low = std::min({scheme.color.r, scheme.color.g, scheme.color.b});
    EXPECT_GT(high - low, 0.5f) << "scheme " << scheme.id << " is not saturated";
    // Paint on a white object must not wash out: its luminance stays well below white's.
    const float luminance =
        0.2126f * scheme.color.r + 0.7152f * scheme.color.g + 0.0722f * scheme.color.b;
    // This catches colours that pass the saturation check but are too bright. Yellow (1, 1, 0) has
    // a spread of 1, yet its luminance is 0.2126 + 0.7152 = 0.9278, so it is refused.
    EXPECT_LT(luminance, 0.8f) << "scheme " << scheme.id;
    EXPECT_FLOAT_EQ(scheme.color.a, 1.f);
  }
}

TEST_F(AuthoredConfiguration, CollectionPagesHoldSixToNineSkinsWithRisingPrices) {
  int pages = 0;
  // Pages are counted up from 0 until a file is missing, so the numbering must have no gap: with
  // pages 0, 1 and 3 the loop stops at 2 and never looks at page 3.
  for (; database_.Exists("configs/collection_page_" + std::to_string(pages) + ".json"); ++pages) {
    auto page = Load<Configs::CollectionConfig>("configs/collection_page_" + std::to_string(pages) +
                                                ".json");
    EXPECT_GE(page->skinItemConfigs.size(), 6u);
    EXPECT_LE(page->skinItemConfigs.size(), 9u);
    for (std::size_t i = 1; i < page->skinPrices.size(); ++i)
      EXPECT_GT(page->skinPrices[i], page->skinPrices[i - 1]);
  }
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 3);
}

TEST_F(AuthoredConfiguration, EveryGunUpgradeLevelFiresFaster) {
  auto upgrades = Load<Configs::UpgradesConfig>("configs/upgrades_config.json");
  ASSERT_GE(upgrades->upgrades.size(), 2u);
  for (int id = 0; id < static_cast<int>(upgrades->upgrades.size()); ++id) {
    // Each price buys one level, so a gun with two prices has levels 0 to 2, and the loop compares
    // level 1 with 0 and level 2 with 1. The value is the interval between shots, which is why a
    // faster gun has the smaller number.
    const int top =
        static_cast<int>(upgrades->upgrades[static_cast<std::size_t>(id)].upgradePrices.size());
    for (int level = 0; level < top; ++level)
      EXPECT_LT(upgrades->GetGunFireRate(id, level + 1), upgrades->GetGunFireRate(id, level))
          << "gun " << id << " level " << level;
  }
}

TEST_F(AuthoredConfiguration, EveryPlayedSoundHasAClip) {
  auto sound = Load<Configs::SoundConfig>("configs/sound_config.json");
  EXPECT_TRUE(sound->Music().Clip().IsSet());
  for (auto type : Tidewell::Playkit::Managers::kPlayedSoundTypes) {
    // Find gives null for a type without an entry, so the test has to stop before the next line
    // dereferences it.
    ASSERT_NE(sound->Find(type), nullptr) << ToString(type);
    EXPECT_TRUE(sound->Find(type)->Clip().IsSet()) << ToString(type);
  }
}

// ---------------------------------------------------------------- limits checked at load

// A complete, valid set of configuration files in a folder of its own; each case breaks one.
class ConfigurationLimits : public ::testing::Test {
 protected:
  ConfigurationLimits() : database_(ConfigRegistry()) {
    database_.SetRoot(dir_.Path());
    // The folders come first, because an ofstream does not create missing directories and would
    // fail without a word.
    for (const char* folder : {"levels", "templates", "sprites", "textures", "sounds"})
      std::filesystem::create_directories(dir_.Path() / folder);
    // A name is all these levels and the template hold. The limits under test concern the
    // references to them, not their contents.
    Write("levels/a.json", {{"name", "A"}});
    Write("levels/b.json", {{"name", "B"}});
    Write("templates/t.json", {{"name", "T"}});
    // One character stands in for each image and sound. TheBaseSetLoads expects no error with
    // these files, so loading a configuration must not depend on decoding what it refers to.
    for (const char* file : {"sprites/s.png", "textures/paint.png", "sounds/s.wav"})
      std::ofstream(dir_.Path() / file) << "x";
    // The cases below count on these sizes. With two levels the valid cycling levels are 0 and 1,
    // so 1 is the highest value that loads and 2 the first that fails.
    files_["core.json"] = {{"type", "CoreConfig"},
                           {"fields",
                            {{"cyclingLevel", 1},
                             {"levels", {"levels/a.json", "levels/b.json"}},
                             {"levelRewards", {10, 20}},
                             {"playerTemplate", "templates/t.json"},
                             {"paintBullets", {"templates/t.json"}},
                             {"hitFx", "templates/t.json"},
                             {"fireRate", 0.25},
                             {"fireForce", 10},
                             {"congratulationsWords", {"Great!"}}}}};
    files_["color.json"] = {
        {"type", "ColorConfig"},
        {"fields",
         {{"paintTexture", "textures/paint.png"},
          {"colorSchemes",
           {{{"id", 0}, {"color", "#FF0000"}, {"progressColor", "#FF8080"}},
            {{"id", 1}, {"color", "#0000FF"}, {"progressColor", "#8080FF"}}}}}}};
    // The nesting of braces matters: nlohmann::json turns a braced list into an object when every
    // item is a two-item list starting with a string, and into an array otherwise. Here the inner
    // braces make one skin object and the pair around them the array that holds it.
    files_["page.json"] = {{"type", "CollectionConfig"},
                           {"fields",
                            {{"skinItemConfigs", {{{"preview", "sprites/s.png"}, {"weight", 2}}}},
                             {"skinPrices", {100, 200}}}}};
    // Two prices mean levels up to 2, where the value is 0.25 - 2 * 0.02 = 0.21, still above 0 as
    // the load demands.
    files_["upgrades.json"] = {
        {"type", "UpgradesConfig"},
        {"fields",
         {{"upgrades",
           {{{"baseValue", 0.25}, {"upgradeStep", -0.02}, {"upgradePrices", {10, 20}}}}}}}};
    // The order of the clips is part of the cases below: they address LevelComplete as entry 0,
    // ButtonClick as 1 and CollisionSound as 2.
    files_["sound.json"] = {{"type", "SoundConfig"},
                            {"fields",
                             {{"music", {{"clip", "sounds/s.wav"}}},
                              {"soundClips",
                               {{{"type", "LevelComplete"}, {"clip", "sounds/s.wav"}},
                                {{"type", "ButtonClick"}, {"clip", "sounds/s.wav"}},
                                {{"type", "CollisionSound"}, {"clip", "sounds/s.wav"}}}}}}};
    files_["vibrations.json"] = {
        {"type", "VibrationsConfig"},
        {"fields", {{"Vibrations", {{{"id", 0}, {"type", "Selection"}}}}}}};
  }

  // The folder in the id must already exist. The stream is a temporary, so the file is closed and
  // complete when the statement ends.
  void Write(const std::string& id, const json& value) {
    std::ofstream(dir_.Path() / id) << value.dump(2);
  }
  // Loads every file; the first failure's pointer and detail, or "" when all load.
  std::string LoadAll() {
    for (const auto& [id, value] : files_) Write(id, value);
    // Every case loads the same ids again, so assets kept from an earlier load must not answer for
    // the files just rewritten.
    database_.ClearCache();
    // The first error ends the sequence and later files are not tried. A case therefore gets its
    // own message only if all files before its own are valid.
    try {
      database_.LoadConfig("core.json");
      database_.LoadConfig("color.json");
      database_.LoadConfig("page.json");
      database_.LoadConfig("upgrades.json");
      database_.LoadConfig("sound.json");
      database_.LoadConfig("vibrations.json");
    } catch (const assets::LoadError& e) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // reported path begins with the test's folder.
      EXPECT_EQ(e.File().rfind(dir_.Path().string(), 0), 0u) << "the file is named: " << e.File();
      return e.Pointer() + ": " + e.Detail();
    }
    // The empty string cannot be confused with a failure, since a failure's text holds at least
    // the ": " separator.
    return "";
  }

  // Declared before the database, so it is built first and destroyed last: the constructor needs
  // its path, and the database reads from it.
  TempDir dir_;
  assets::Database database_;
  // The documents by file name, in their unbroken state between cases. LoadAll writes them out
  // anew each time, so changing the JSON here is enough to change what is loaded.
  std::map<std::string, json> files_;
};

// The baseline for the cases below: if the untouched set did not load, a case could fail for a
// reason other than the value it breaks.
TEST_F(ConfigurationLimits, TheBaseSetLoads) {
  EXPECT_EQ(LoadAll(), "");
}

TEST_F(ConfigurationLimits, ABrokenLimitFailsTheLoadAtItsPointer) {
  struct Case {
    const char* name;
    const char* file;
    // Receives only the "fields" object, not the whole document, which is why the expected
    // pointers start with /fields.
    std::function<void(json& fields)> breaks;
    std::string expected;  // the start of "pointer: detail"
  };
  // Each row breaks one rule of the base set. The expected text is compared as a prefix, so a row
  // may stop early: "cycling from below 0" leaves out the range and the value that the row above
  // it spells out. Indices in the pointers count from 0.
  const Case cases[] = {
      {"no level", "core.json", [](json& f) { f["levels"] = json::array(); },
       "/fields/levels: needs at least one level"},
      {"a null level", "core.json", [](json& f) { f["levels"][1] = nullptr; },
       "/fields/levels/1: a level template is required"},
      {"cycling from the level count", "core.json", [](json& f) { f["cyclingLevel"] = 2; },
       "/fields/cyclingLevel: must be a level index, 0 to 1, got 2"},
      {"cycling from below 0", "core.json", [](json& f) { f["cyclingLevel"] = -1; },
       "/fields/cyclingLevel: must be a level index"},
      {"no reward", "core.json", [](json& f) { f["levelRewards"] = json::array(); },
       "/fields/levelRewards: needs at least one reward"},
      {"a negative reward", "core.json", [](json& f) { f["levelRewards"][1] = -5; },
       "/fields/levelRewards/1: a reward cannot be negative"},
      {"no paint ball", "core.json", [](json& f) { f["paintBullets"] = json::array(); },
       "/fields/paintBullets: needs at least one paint-ball"},
      {"no player", "core.json", [](json& f) { f.erase("playerTemplate"); },
       "/fields/playerTemplate: the player template is required"},
      {"a missing level file", "core.json", [](json& f) { f["levels"][0] = "levels/zz.json"; },
       "/fields/levels/0: no asset \"levels/zz.json\""},
      {"no fire rate", "core.json", [](json& f) { f.erase("fireRate"); },
       "/fields/fireRate: the interval between shots must be > 0"},
      {"no words", "core.json", [](json& f) { f["congratulationsWords"] = json::array(); },
       "/fields/congratulationsWords: needs at least one word"},
      {"no scheme", "color.json", [](json& f) { f["colorSchemes"] = json::array(); },
       "/fields/colorSchemes: needs at least one colour scheme"},
      {"a scheme id off its index", "color.json", [](json& f) { f["colorSchemes"][1]["id"] = 0; },
       "/fields/colorSchemes/1/id: a scheme's id must equal its index 1, got 0"},
      {"a missing paint texture", "color.json",
       [](json& f) { f["paintTexture"] = "textures/none.png"; },
       "/fields/paintTexture: no asset \"textures/none.png\""},
      {"a paint texture that is no image", "color.json",
       [](json& f) { f["paintTexture"] = "sounds/s.wav"; },
       "/fields/paintTexture: \"sounds/s.wav\" is not an image (.png)"},
      {"a test scheme out of range", "color.json",
       [](json& f) {
         // The base set leaves both fields out. With two schemes the valid indices are 0 and 1, so
         // 2 is the first one out of range.
         f["testScheme"] = true;
         f["testSchemedId"] = 2;
       },
       "/fields/testSchemedId: the test scheme must be a scheme index, 0 to 1"},
      {"no price", "page.json", [](json& f) { f["skinPrices"] = json::array(); },
       "/fields/skinPrices: needs at least one price"},
      {"no skin", "page.json", [](json& f) { f["skinItemConfigs"] = json::array(); },
       "/fields/skinItemConfigs: needs at least one skin"},
      {"a skin of weight 0", "page.json", [](json& f) { f["skinItemConfigs"][0]["weight"] = 0; },
       "/fields/skinItemConfigs/0/weight: must be 1 or more, got 0"},
      {"a missing preview sprite", "page.json",
       [](json& f) { f["skinItemConfigs"][0]["preview"] = "sprites/skins/skin_99.png"; },
       "/fields/skinItemConfigs/0/preview: no asset \"sprites/skins/skin_99.png\""},
      {"no upgrade", "upgrades.json", [](json& f) { f["upgrades"] = json::array(); },
       "/fields/upgrades: needs at least one gun upgrade"},
      {"an interval that reaches 0", "upgrades.json",
       [](json& f) { f["upgrades"][0]["upgradeStep"] = -0.125; },
       "/fields/upgrades/0: the value must stay above 0 from level 0 to level 2"},
      {"a played sound without an entry", "sound.json", [](json& f) { f["soundClips"].erase(1); },
       "/fields/soundClips: needs an entry of type ButtonClick, which is played"},
      {"a played sound without a clip", "sound.json",
       [](json& f) { f["soundClips"][2]["clip"] = nullptr; },
       "/fields/soundClips/2/clip: the CollisionSound sound is played: its clip is required"},
      {"no music", "sound.json", [](json& f) { f["music"].erase("clip"); },
       "/fields/music/clip: the music clip is required"},
      {"a missing sound file", "sound.json",
       [](json& f) { f["soundClips"][0]["clip"] = "sounds/none.wav"; },
       "/fields/soundClips/0/clip: no asset \"sounds/none.wav\""},
      {"a volume above 1", "sound.json", [](json& f) { f["soundClips"][0]["volume"] = 1.5; },
       "/fields/soundClips/0/volume: a volume is 0 to 1"},
      {"a vibration id twice", "vibrations.json",
       [](json& f) {
         // The appended entry becomes index 1 and repeats id 0. The error has to point at the
         // later entry and name the earlier one.
         f["Vibrations"].push_back({{"id", 0}, {"type", "Success"}});
       },
       "/fields/Vibrations/1/id: id 0 is already used by entry 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy is put back at the end of the round, so breaks do not pile up. The check in between
    // is an EXPECT, which lets the loop reach that restore even when a case fails.
    json saved = files_[c.file];
    c.breaks(files_[c.file]["fields"]);
    const std::string error = LoadAll();
    // substr cuts at the end of a shorter string, so an empty error, meaning the broken file
    // loaded, shows up as a plain mismatch.
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    files_[c.file] = saved;
  }
}

// ---------------------------------------------------------------- values

TEST(CollectionConfig, TheLastPriceAppliesOnceMoreSkinsAreOwnedThanThereArePrices) {
  Configs::CollectionConfig page;
  page.skinPrices = {100, 200, 300};
  // Three prices cover 0, 1 and 2 owned skins; from there on the last one holds, so 7 owned still
  // gives 300. The first pair is spelled out because the element type is deduced from it.
  for (auto [owned, price] : {std::pair{0, 100}, {1, 200}, {2, 300}, {7, 300}})
    EXPECT_EQ(page.GetSkinItemPrice(owned), price) << owned << " owned";
  // Only the upper end is clamped; a negative count is an error, not the first price.
  EXPECT_THROW(page.GetSkinItemPrice(-1), Tidewell::Common::ArgumentError);
}

TEST(UpgradesConfig, TheValueGrowsByTheStepPerLevel) {
  Configs::UpgradesConfig upgrades;
  // Each entry is base value, step and prices. Gun 0 at level 3 gives 1 + 3 * 0.25 = 1.75, gun 1
  // at level 5 gives 0.25 - 5 * 0.01 = 0.2. Both have a single price, so the level asked for is
  // not limited by the number of prices.
  upgrades.upgrades = {{1.0f, 0.25f, {1}}, {0.25f, -0.01f, {1}}};
  EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(0, 3), 1.75f);
  EXPECT_FLOAT_EQ(upgrades.GetGunFireRate(1, 5), 0.2f);
  // Two guns have ids 0 and 1, so 2 is the first invalid id.
  EXPECT_THROW(upgrades.GetGunFireRate(2, 0), Tidewell::Common::ArgumentError);
}

TEST(CoreConfig, ANewAssetHasTheDesignDefaults) {
  const Configs::CoreConfig c;
  // The names serve only the failure messages. Values are matched with the expected ones by
  // position, so a field added here needs its number at the same place in the list below.
  const std::pair<const char*, float> floats[] = {
      {"fireRate", c.fireRate},
      {"fireForce", c.fireForce},
      {"decalScale", c.decalScale},
      {"explosionFxSize", c.explosionFxSize},
      {"rotateSpeed", c.rotateSpeed},
      {"clampRotX", c.clampRotX},
      {"clampRotY", c.clampRotY},
      {"pauseBetweenRooms", c.pauseBetweenRooms},
      {"winScreenDelay", c.winScreenDelay},
      {"continueButtonDelayTime", c.continueButtonDelayTime},
      {"congratulationTweenTargetScale", c.congratulationTweenTargetScale},
      {"congratulationTweenDuration", c.congratulationTweenDuration},
      {"congratulationTweenElasticity", c.congratulationTweenElasticity},
      {"vibroTimeDelay", c.vibroTimeDelay},
      {"delayForReminderHowToPlay", c.delayForReminderHowToPlay},
      {"congratulationDuration", c.congratulationDuration},
  };
  const float expected[] = {0, 0, 2, 1, 2, 30, 60, 2, 2, 1.5f, 1.2f, 1, 1, 0, 2, 3};
  for (std::size_t i = 0; i < std::size(floats); ++i)
    EXPECT_FLOAT_EQ(floats[i].second, expected[i]) << floats[i].first;
  EXPECT_EQ(c.cyclingLevel, 0);
  EXPECT_EQ(c.congratulationTweenVibrato, 5);
  EXPECT_EQ(c.tutorialTapCount, 3);
  EXPECT_EQ(c.rateUsFrequency, 5);
  EXPECT_EQ(c.NotificationsPermissionLevel, 1);
  // A new asset is not yet loadable: the limits tested above refuse a fire rate of 0, empty
  // levels, rewards, paint balls and words, and a missing player template. An author has to fill
  // these in.
  EXPECT_TRUE(c.levels.empty() && c.levelRewards.empty() && c.paintBullets.empty());
  EXPECT_TRUE(!c.playerTemplate && !c.hitFx && c.congratulationsWords.empty());
}

}  // namespace
}  // namespace game_test
