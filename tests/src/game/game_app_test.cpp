/*
 * Runs the built game as a separate process and judges it from outside, by its exit code, its
 * error output and the settings it leaves behind. Each run gets a temporary data folder of its
 * own. Tests that need earlier progress write it to the store before the run, and results are read
 * once the process has ended.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/managers/m_data.h"
#include "game_test_support.h"
#include "settings/stored_settings.h"

namespace game_test {
namespace {

using Keys = Managers::MData::PrefsNames;

struct Outcome {
  int exit_code = -1;  // -1 when it did not exit by itself (a crash)
  std::string err;
};

// Single quotes keep the shell from splitting a path at spaces or expanding a $ in it.
std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the game headless for `frames` frames with its data in `data_dir`.
Outcome RunGame(const std::filesystem::path& data_dir, int frames, const std::string& extra = "") {
  const std::filesystem::path err = data_dir / "stderr.txt";
  // The variables before the executable apply to this one command. SDL's offscreen video and dummy
  // audio drivers let the game run on a machine with no display or sound device.
  const std::string command =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + Quoted(data_dir) + " " +
      Quoted(PLAYKIT_EXECUTABLE) + " --headless --frames " + std::to_string(frames) +
      " --data-dir " + Quoted(data_dir) + " " + extra + " > /dev/null 2> " + Quoted(err);
  const int status = std::system(command.c_str());
  Outcome run;
  // std::system returns a wait status rather than the exit code, so the code has to be unpacked,
  // and it is meaningful only after a normal exit.
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.err = ReadFile(err);
  return run;
}

TEST(GameApp, AHeadlessRunStoresThePlayersDataInItsFormats) {
  TempDir data;
  const Outcome run = RunGame(data.Path(), 120);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  auto store = settings::StoredSettings::OpenInDir(data.Path());
  // The default of -1 tells a key that was never stored from a stored 0.
  EXPECT_EQ(store->GetInt(Keys::CURRENT_LEVEL, -1), 0);
  EXPECT_EQ(store->GetInt(Keys::MONEY, -1), 0);
  EXPECT_EQ(store->GetInt(Keys::SELECTED_SKIN, -1), 0);
  EXPECT_EQ(store->GetInt(Keys::SOUND, -1), 1);
  EXPECT_EQ(store->GetInt(Keys::VIBRATION, -1), 1);
  EXPECT_EQ(store->GetString(Keys::UPGRADES), "[0,0,0]");
  std::string skins = R"([{"IsUnlocked":true})";
  // The first skin is unlocked and the other 23 are locked. The text is compared as a whole, so
  // order and spacing are part of the stored format.
  for (int i = 1; i < 24; ++i) skins += R"(,{"IsUnlocked":false})";
  EXPECT_EQ(store->GetString(Keys::SKIN_ITEMS), skins + "]");
}

TEST(GameApp, ASecondRunKeepsWhatTheFirstStored) {
  TempDir data;
  {
    // The store lives in a block of its own, so this handle is gone before the game opens the same
    // folder.
    auto store = settings::StoredSettings::OpenInDir(data.Path());
    store->SetInt(Keys::MONEY, 345);
    store->SetInt(Keys::CURRENT_LEVEL, 4);
    store->SetString(Keys::UPGRADES, "[2]");
  }
  ASSERT_EQ(RunGame(data.Path(), 10).exit_code, 0);
  auto store = settings::StoredSettings::OpenInDir(data.Path());
  EXPECT_EQ(store->GetInt(Keys::MONEY), 345);
  EXPECT_EQ(store->GetInt(Keys::CURRENT_LEVEL), 4);
  // The stored list knows one gun. Its level 2 is kept, and the two guns it lacks are added at
  // level 0.
  EXPECT_EQ(store->GetString(Keys::UPGRADES), "[2,0,0]") << "extended to the configuration";
}

TEST(GameApp, ABrokenAssetStopsStartUpWithItsFileAndPointer) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& assets)> breaks;
    std::string file;
    std::string message;
  };
  // Changes the first occurrence only. The ASSERT reports a text that the asset no longer
  // contains, since the case would otherwise run on an unbroken file.
  auto replace = [](const std::filesystem::path& file, const std::string& from,
                    const std::string& to) {
    std::string text = ReadFile(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file) << text;
  };
  const Case cases[] = {
      {"a limit",
       [&](const auto& a) {
         replace(a / "configs/core_config.json", "\"cyclingLevel\": 3", "\"cyclingLevel\": 12");
       },
       "configs/core_config.json", "/fields/cyclingLevel: must be a level index"},
      {"a missing sprite",
       [](const auto& a) { std::filesystem::remove(a / "sprites/skins/skin_12.png"); },
       "configs/collection_page_1.json",
       "/fields/skinItemConfigs/3/preview: no asset \"sprites/skins/skin_12.png\""},
      {"malformed JSON",
       [&](const auto& a) { replace(a / "configs/sound_config.json", "{", "{{"); },
       "configs/sound_config.json", "malformed JSON"},
      {"a missing scene",
       [](const auto& a) { std::filesystem::remove(a / "scenes/production.json"); }, "",
       "holds no scenes/production.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    const auto assets = data.Path() / "assets";
    // The cases delete and rewrite files, so each works on a full copy and the real assets stay as
    // they are.
    std::filesystem::copy(PLAYKIT_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    c.breaks(assets);
    const Outcome run = RunGame(data.Path(), 5, "--assets-dir " + Quoted(assets));
    EXPECT_EQ(run.exit_code, 1) << run.err;
    // An empty file name marks the case where the error names the asset folder itself.
    const auto file = c.file.empty() ? assets : assets / c.file;
    EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The first test shows that a normal run stores the money even when it is 0, so a missing key
    // means that start-up ended before the player's data was written.
    EXPECT_FALSE(settings::StoredSettings::OpenInDir(data.Path())->HasKey(Keys::MONEY))
        << "nothing of the game started";
  }
}

}  // namespace
}  // namespace game_test
