/*
 * Starts the whole game from the real assets directory, with its store in a temporary directory,
 * and checks that every expected contract, the systems root, both pools and the music are there.
 * Contracts are looked up in two static registries, one for the game and one for the shared
 * modules, so both are reset before the start and again after the engine is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/audio_source.h"
#include "engine/engine.h"
#include "frame/app.h"
#include "frame/modules.h"
#include "frame/tidewell_log.h"
#include "game/managers/c_collection.h"
#include "game/managers/c_config.h"
#include "game/managers/c_data.h"
#include "game/managers/c_sound.h"
#include "game_app.h"
#include "log_capture.h"
#include "modules/network/c_network_manager.h"
#include "modules/offline_bonus/c_offline_bonus_x.h"
#include "modules/vibrations/c_vibrations_manager.h"
#include "pool/object_pool.h"
#include "settings/stored_settings.h"
#include "temp_dir.h"

namespace game_test {
namespace {

namespace Managers = Tidewell::Playkit::Managers;
namespace Modules = Quenby::Common::Modules;

TEST(ProductionScene, StartsEveryManagerWithTheSystemsRootAndThePools) {
  TempDir data;
  frame_test::LogCapture logs;
  auto store = settings::StoredSettings::OpenInDir(data.Path());
  // The registries outlive a single test; without these resets a contract left by an earlier test
  // could satisfy the lookups below.
  Tidewell::Playkit::App::ResetForTests();
  Modules::ResetAllForTests();
  {
    // The inner block destroys the game first and then the engine, before the registries are
    // reset. The store is declared outside because the game is started with a reference to it.
    engine::Engine engine;
    auto game = playkit::GameApp::Start(engine, *store, {PLAYKIT_ASSETS_DIR, data.Path()});
    ASSERT_NE(game, nullptr);
    auto& common = Tidewell::Playkit::App::Common();
    EXPECT_NE(common.Resolve<Managers::CConfig>(), nullptr);
    EXPECT_NE(common.Resolve<Managers::CData>(), nullptr);
    EXPECT_NE(common.Resolve<Managers::CCollection>(), nullptr);
    EXPECT_NE(common.Resolve<Managers::CSound>(), nullptr);
    EXPECT_NE(Modules::All().Resolve<Modules::Vibrations::CVibrationsManager>(), nullptr);
    EXPECT_NE(Modules::All().Resolve<Modules::Networking::CNetworkManager>(), nullptr);
    EXPECT_NE(Modules::All().Resolve<Modules::OfflineBonus::COfflineBonusX>(), nullptr);

    ASSERT_TRUE(Tidewell::Playkit::App::Systems);
    EXPECT_EQ(Tidewell::Playkit::App::Systems->Name(), "Systems");
    EXPECT_FALSE(Tidewell::Playkit::App::Systems->ActiveSelf()) << "off until gameplay starts";
    EXPECT_NE(pool::ObjectPool::Find("SpawnPool"), nullptr);
    EXPECT_NE(pool::ObjectPool::Find("GuiPool"), nullptr);

    auto* music = engine.Find("Managers/Audio/Music")->GetComponent<audio::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying()) << "the music starts with the scene";
    // Ten frames, about 0.17 s, so that updates run on the real scene before the collection's size
    // is read.
    for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60.0);
    EXPECT_EQ(common.Resolve<Managers::CCollection>()->Items.size(), 3u);
  }
  Tidewell::Utils::TidewellLog::ResetForTests();
  Tidewell::Playkit::App::ResetForTests();
  Modules::ResetAllForTests();
}

}  // namespace
}  // namespace game_test
