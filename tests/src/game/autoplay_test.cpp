/*
 * Plays the game with an autoplay bot, first inside the test process and then through the built
 * executable. The in-process test runs once per configured level and calls the bot around the
 * fixture's frame steps until it is done. The executable tests start a shell command in a
 * temporary folder and judge it by exit code, captured output and the files left behind. In the
 * playback test, the recording written by the first run is the input of the second, and both must
 * end with the same stored data and picture.
 */
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay_bot.h"
#include "gameplay_fixture.h"
#include "render/image.h"

namespace game_test {
namespace {

// Every distinct level the shipped configuration lists, in order.
std::vector<std::string> ConfiguredLevels() {
  // Runs while gtest registers the suite, before a test body starts, so it reads the file directly
  // and relies on no fixture.
  std::ifstream in(std::string(PLAYKIT_ASSETS_DIR) + "/configs/core_config.json");
  const json core = json::parse(in);
  std::vector<std::string> out;
  std::set<std::string> seen;
  // insert reports true the first time a name is seen. A level listed twice would otherwise give
  // two tests with the same name, which gtest rejects.
  for (const auto& level : core["fields"]["levels"])
    if (seen.insert(level.get<std::string>()).second) out.push_back(level.get<std::string>());
  return out;
}

class BotPlays : public GameplayTest, public ::testing::WithParamInterface<std::string> {};

// The bot plays each configured level alone, the way a person would, and wins it in time.
TEST_P(BotPlays, EveryConfiguredLevelAndWinsIt) {
  const std::string level = GetParam();
  // The configuration is cut down to the level under test before Start, so the one level the bot
  // is asked to play is this one.
  Core([&](json& f) {
    f["levels"] = {level};
    f["cyclingLevel"] = 0;
  });
  Start();
  playkit::AutoplayBot::Options options;
  options.levels = 1;
  playkit::AutoplayBot bot(std::move(options));
  std::vector<int> rooms_done;
  bot.on_room_end = [&](int, int room) { rooms_done.push_back(room); };
  // The cap is 12000 frames: a bot that gets stuck leaves the loop and fails the Done check
  // instead of hanging the test. The bot is called on both sides of the game step, and Done is
  // read after the full round.
  for (int frame = 0; frame < 200 * 60 && !bot.Done(); ++frame) {
    bot.BeforeStep();
    Step();
    bot.AfterStep();
  }
  ASSERT_TRUE(bot.Done());
  ASSERT_EQ(bot.Results().size(), 1u);
  const auto& result = bot.Results()[0];
  EXPECT_TRUE(result.won) << playkit::AutoplayBot::Describe(result);
  EXPECT_GT(result.shots, 0);
  EXPECT_EQ(rooms_done.size(), Rooms().size()) << "every room was finished in turn";
  // Together with the size check this demands the exact sequence 0, 1, 2 and so on, so a skipped,
  // repeated or swapped room fails.
  for (std::size_t i = 0; i < rooms_done.size(); ++i) EXPECT_EQ(rooms_done[i], static_cast<int>(i));
  EXPECT_EQ(Data()->CurrentLevelNumber.Value(), 0) << "the win alone stores nothing";
}

INSTANTIATE_TEST_SUITE_P(Config, BotPlays, ::testing::ValuesIn(ConfiguredLevels()),
                         [](const auto& info) {
                           std::string name = info.param;
                           // gtest accepts letters, digits and underscores in these names, so a
                           // dash or a slash becomes an underscore. The cast matters because
                           // isalnum is undefined for negative char values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// ---------------------------------------------------------------- the executable

struct Outcome {
  // Stays at -1 unless the shell exited normally. WEXITSTATUS gives 0 to 255, so the two cannot be
  // confused.
  int exit_code = -1;
  std::string out, err;
};

// Single quotes make the shell take spaces and special characters literally. This holds for paths
// without a single quote of their own.
std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// the caller's text check fails instead of this function.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome Playkit(const std::filesystem::path& folder, const std::string& arguments) {
  const auto out = folder / "stdout.txt", err = folder / "stderr.txt";
  // The variables in front of the command apply to this one process. The SDL offscreen and dummy
  // drivers let it run without a display or a sound device, and the redirections keep its two
  // output streams apart.
  const std::string command =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + Quoted(folder) + " " +
      Quoted(PLAYKIT_EXECUTABLE) + " " + arguments + " > " + Quoted(out) + " 2> " + Quoted(err);
  const int status = std::system(command.c_str());
  Outcome run;
  // system returns a wait status, not the exit code, and WEXITSTATUS has a meaning only when
  // WIFEXITED is true.
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.out = Read(out);
  run.err = Read(err);
  return run;
}

std::filesystem::path OnlyPng(const std::filesystem::path& folder) {
  std::filesystem::path found;
  // rfind with position 0 can match only at the start, which makes it a prefix test. With no match
  // the returned path stays empty, and the caller checks for that.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".png" && e.path().filename().string().rfind("frame_", 0) == 0)
      found = e.path();
  return found;
}

TEST(AutoplayRun, ARecordingPlayedBackGivesTheSameProgressAndTheSamePicture) {
  TempDir folder;
  const auto recording = folder.Path() / "run.rec";
  // Both runs get their own data and screenshot folders, so the recording is the one thing the
  // second takes over from the first.
  for (const char* d : {"a", "b", "shots_a", "shots_b"})
    std::filesystem::create_directories(folder.Path() / d);
  const Outcome played =
      Playkit(folder.Path(), "--fast --autoplay 1 --seed 11 --data-dir " +
                                 Quoted(folder.Path() / "a") + " --record " + Quoted(recording) +
                                 " --screenshot-dir " + Quoted(folder.Path() / "shots_a"));
  ASSERT_EQ(played.exit_code, 0) << played.err << played.out;
  EXPECT_NE(played.out.find("level 1 (template 0): won in"), std::string::npos) << played.out;
  const std::string text = Read(recording);
  EXPECT_EQ(text.rfind("playkit-pointer-recording 1\nseed 11\nsize 720x1280\n", 0), 0u);
  EXPECT_NE(text.find(" down "), std::string::npos);
  EXPECT_NE(text.find(" flow start"), std::string::npos);

  // The bot's continue needs a second level; here the run ends with the win, so the level
  // number is the same; the coins and everything else must match too.
  const Outcome replayed =
      Playkit(folder.Path(), "--fast --replay " + Quoted(recording) + " --data-dir " +
                                 Quoted(folder.Path() / "b") + " --screenshot-dir " +
                                 Quoted(folder.Path() / "shots_b"));
  ASSERT_EQ(replayed.exit_code, 0) << replayed.err;
  auto a = settings::StoredSettings::OpenInDir(folder.Path() / "a");
  auto b = settings::StoredSettings::OpenInDir(folder.Path() / "b");
  // The default of -1 keeps a missing key apart from a stored 0, so a zero saved by one run alone
  // still shows as a difference.
  for (const char* key : {"CurrentLevelNumber", "Money", "SelectedSkinId"})
    EXPECT_EQ(a->GetInt(key, -1), b->GetInt(key, -1)) << key;
  for (const char* key : {"upgradeLevels", "SkinItemsData"})
    EXPECT_EQ(a->GetString(key), b->GetString(key)) << key;
  const auto picture_a = OnlyPng(folder.Path() / "shots_a");
  const auto picture_b = OnlyPng(folder.Path() / "shots_b");
  ASSERT_FALSE(picture_a.empty());
  ASSERT_FALSE(picture_b.empty());
  EXPECT_EQ(picture_a.filename(), picture_b.filename()) << "the same number of frames";
  const render::Image ia = render::ReadPng(picture_a), ib = render::ReadPng(picture_b);
  // Sizes are compared first because pixel data alone does not tell the shape: 2 by 3 and 3 by 2
  // images hold equally many pixels.
  ASSERT_EQ(ia.width, ib.width);
  ASSERT_EQ(ia.height, ib.height);
  EXPECT_TRUE(ia.pixels == ib.pixels) << "pixel-identical";
}

TEST(AutoplayRun, AMalformedRecordingIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"not one", "hello\n", "not a pointer recording"},
      {"frames out of order",
       "playkit-pointer-recording 1\nseed 1\nsize 720x1280\n5 down 1 1\n3 up 1 1\nend 9\n",
       ":5: expected \"<frame> <action> ...\" with frames in order"},
      {"unknown action", "playkit-pointer-recording 1\nseed 1\nsize 720x1280\n5 poke 1 1\nend 9\n",
       ":4: unknown action \"poke\""},
      {"no end", "playkit-pointer-recording 1\nseed 1\nsize 720x1280\n", "incomplete"},
      {"bad size", "playkit-pointer-recording 1\nseed 1\nsize 0x9\nend 1\n", ":3: expected \"size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    const auto file = folder.Path() / "bad.rec";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the executable opens it.
    std::ofstream(file) << c.text;
    const Outcome run = Playkit(
        folder.Path(), "--replay " + Quoted(file) + " --data-dir " + Quoted(folder.Path() / "d"));
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "d" / "settings.db"))
        << "refused before anything started";
  }
}

TEST(AutoplayRun, ARecordingsUnusablePositionsAreDroppedAndTheRunStillEnds) {
  TempDir folder;
  const auto file = folder.Path() / "odd.rec";
  // Frames 2 and 3 carry nan and inf, and frame 4 lies outside the 360 by 640 area. The press at
  // frames 20 to 40 is ordinary, and the run must still reach the end mark at frame 60.
  std::ofstream(file) << "playkit-pointer-recording 1\nseed 3\nsize 360x640\n2 down nan 100\n"
                         "3 move 100 inf\n4 up -50 9000\n6 flow start\n20 down 180 300\n"
                         "40 up 180 300\nend 60\n";
  const Outcome run = Playkit(folder.Path(), "--fast --replay " + Quoted(file) + " --data-dir " +
                                                 Quoted(folder.Path() / "d"));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("ran 60 frames"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace game_test
