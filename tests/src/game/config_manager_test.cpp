/*
 * Checks how the configuration manager offers its assets to the rest of the game through the App's
 * common container. Each test adds the manager to a scene and resolves CConfig straight away, with
 * no frame in between. The contract has to be there while the owner is active and complete, and
 * absent otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_test_support.h"

namespace game_test {
namespace {

class ConfigManager : public GameTest {};

TEST_F(ConfigManager, PublishesItsAssetsAndRegistersAtOnce) {
  auto pages = CConfig::PageList{Page(2, {10}), Page(3, {20})};
  auto& manager = AddConfig(pages, 2);
  auto config = Tidewell::Playkit::App::Common().Resolve<CConfig>();
  ASSERT_NE(config, nullptr) << "registered inside the activation, before any frame";
  EXPECT_EQ(config->CollectionPages(), pages);
  EXPECT_EQ(config->Upgrades().upgrades.size(), 2u);
  EXPECT_NE(config->CoreConfig.Value(), nullptr);
  EXPECT_NE(config->ColorConfig.Value(), nullptr);
  EXPECT_NE(config->QualityConfig.Value(), nullptr);
  // Deactivating the owner withdraws the registration. Reactivating must bring back the same
  // object: the last check compares pointers, so a rebuilt contract with equal contents would
  // fail.
  manager.Owner().SetActive(false);
  EXPECT_EQ(Tidewell::Playkit::App::Common().Resolve<CConfig>(), nullptr);
  manager.Owner().SetActive(true);
  EXPECT_EQ(Tidewell::Playkit::App::Common().Resolve<CConfig>(), config) << "the same contract";
}

TEST_F(ConfigManager, AnUnsetAssetIsReportedAndNothingIsPublished) {
  struct Case {
    const char* field;
    bool core, color, pages, upgrades, quality;
  };
  // Each row leaves out exactly one asset. For collectionConfig that means an empty page list, for
  // the others a null pointer.
  const Case cases[] = {
      {"coreConfig", false, true, true, true, true},
      {"colorConfig", true, false, true, true, true},
      {"collectionConfig", true, true, false, true, true},
      {"upgradeConfig", true, true, true, false, true},
      {"qualityConfig", true, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Restart();
    // Cleared after the restart, so the line found below comes from this row's own manager.
    logs.Clear();
    Add<Managers::MConfig>(
        "MConfig", c.core ? std::make_shared<Configs::CoreConfig>() : nullptr,
        c.color ? std::make_shared<Configs::ColorConfig>() : nullptr,
        c.pages ? CConfig::PageList{Page(1, {1})} : CConfig::PageList{},
        c.upgrades ? Upgrades(1) : nullptr,
        c.quality ? std::make_shared<Tidewell::GameGraphics::QualityConfig>() : nullptr);
    EXPECT_EQ(Tidewell::Playkit::App::Common().Resolve<CConfig>(), nullptr);
    EXPECT_FALSE(
        LinesWith(std::string("the configuration is incomplete, not published: ") + c.field)
            .empty());
  }
}

}  // namespace
}  // namespace game_test
