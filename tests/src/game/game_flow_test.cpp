/*
 * Tests the course of a game: which level is loaded, which screens appear, when rewards are paid
 * and what analytics records. Two rules are checked as plain functions; the rest runs in a scene,
 * where a test executes commands on the game contract, steps time and looks at the results.
 * Changes to the configuration, levels or stored progress come before Start, because the first
 * level is already chosen and loaded there. The lobby needs FinishLoading as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frame/broadcaster.h"
#include "frame/broadcaster_event_codes.h"
#include "game/managers/c_rate_us.h"
#include "game/managers/m_game.h"
#include "game/managers/m_rate_us.h"
#include "gameplay_fixture.h"
#include "log_capture.h"
#include "pool/object_pool.h"

namespace game_test {
namespace {

using Managers::MGame;
using Managers::MRateUs;
using Tidewell::Gui::DisplayMode;

TEST(GameFlowRules, TheLevelIndexFollowsTheStoredNumberThenCyclesFromTheCyclingLevel) {
  struct Case {
    int stored, levels, cycling;
    int lo, hi;  // the index lies in [lo, hi]
  };
  // Below the level count the stored number is the index itself. From the count on, the index is
  // drawn between the cycling level and the last level, so 10 levels cycling from 3 give 3 to 9. A
  // negative number gives 0.
  const Case cases[] = {{0, 10, 3, 0, 0},   {4, 10, 3, 4, 4},   {9, 10, 3, 9, 9},
                        {10, 10, 3, 3, 9},  {57, 10, 3, 3, 9},  {-1, 10, 3, 0, 0},
                        {-40, 10, 3, 0, 0}, {12, 12, 0, 0, 11}, {1, 1, 0, 0, 0}};
  // A fixed seed makes the draws repeatable, so the count of distinct values below does not vary
  // from run to run.
  Quenby::Common::Misc::Random::Seed(3);
  for (const auto& c : cases) {
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
      const int index = MGame::LevelIndexFor(c.stored, c.levels, c.cycling);
      EXPECT_GE(index, c.lo) << c.stored;
      EXPECT_LE(index, c.hi) << c.stored;
      drawn.insert(index);
    }
    // Only rows with a range of at least four indices are checked for variety; the others allow a
    // single value.
    if (c.hi - c.lo >= 3) {
      EXPECT_GE(drawn.size(), 3u) << "drawn anew at each load: " << c.stored;
    }
  }
}

TEST(GameFlowRules, TheRateUsPromptIsDueEveryFrequencyLevels) {
  struct Case {
    int completed, frequency;
    bool due;
  };
  // The count must be positive as well as a multiple: 0 and -5 are not due although 5 divides
  // them. A frequency of 0 is never due, which also avoids a division by zero, and -1 behaves like
  // 1.
  const Case cases[] = {{5, 5, true},   {10, 5, true}, {15, 5, true}, {4, 5, false}, {0, 5, false},
                        {-5, 5, false}, {3, 0, false}, {3, 1, true},  {3, -1, true}, {6, 4, false}};
  for (const auto& c : cases)
    EXPECT_EQ(MRateUs::IsDue(c.completed, c.frequency), c.due)
        << c.completed << " levels, every " << c.frequency;
}

// The analytics events written so far: (event, "level" parameter or -1).
std::vector<std::pair<std::string, int>> Events(const std::filesystem::path& file) {
  std::vector<std::pair<std::string, int>> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const json e = json::parse(line);
    // On a const object, operator[] requires the key to exist, so every event line must carry
    // "params". Only the level inside it is optional.
    const json& params = e["params"];
    int level = -1;
    if (params.contains("level")) level = params["level"].get<int>();
    out.emplace_back(e["event"].get<std::string>(), level);
  }
  return out;
}

class GameFlow : public GameplayTest {
 protected:
  std::filesystem::path AnalyticsFile() const {
    return assets().parent_path() / "data" / "analytics.jsonl";
  }
  void FinishLoading() {
    // Sends the broadcast that marks the end of start-up, which is what brings up the lobby, then
    // runs a step.
    Tidewell::Utils::Broadcaster::Instance().Invoke(BroadcasterEventCodes::LoadingQueueFinished);
    Step();
  }
};

TEST_F(GameFlow, TheFirstLevelLoadsUnderTheLoadingScreenAndTheLobbyComesWithTheEndOfStartUp) {
  Start();
  ASSERT_NE(Level(), nullptr) << "loaded at start-up";
  EXPECT_EQ(Game()->LvlNum.Value(), 0);
  EXPECT_EQ(Game()->CurrentReward.Value(), 0);
  EXPECT_TRUE(Gui().shown.empty()) << "no lobby before start-up has finished";
  const auto& schemes = Config()->Color().colorSchemes;
  // The scheme is not fixed, so the test asks only that it is one of the configured ones.
  EXPECT_NE(std::find(schemes.begin(), schemes.end(), Game()->CurrentColorScheme.Value()),
            schemes.end());
  EXPECT_FALSE(Tidewell::Playkit::App::Systems->ActiveSelf());

  int fades_out = 0;
  auto gui = Quenby::Common::Modules::All().Resolve<Tidewell::Gui::CGUI>();
  auto sub = gui->DoFadeOut.Subscribe([&](const Tidewell::Gui::FadeRequest& r) {
    ++fades_out;
    EXPECT_FLOAT_EQ(r.first, 1.0f);
  });
  FinishLoading();
  ASSERT_EQ(Gui().Names(), std::vector<std::string>{"LobbyScreen"});
  EXPECT_EQ(Gui().shown[0].mode, DisplayMode::Screen);
  EXPECT_EQ(fades_out, 1);
  // The handler writes to a local variable, so it is detached before the test ends and the fixture
  // is torn down.
  sub.Dispose();
}

TEST_F(GameFlow, StartingSwitchesTheSystemsOnShowsTheGameScreenAndReportsTheLevel) {
  Start();
  Game()->StartGameplay.Execute();
  EXPECT_TRUE(Tidewell::Playkit::App::Systems->ActiveSelf());
  EXPECT_EQ(Gui().Names(), std::vector<std::string>{"GameScreen"});
  // The player does not exist right after the command; it takes a step of the systems that were
  // just switched on.
  Step();
  ASSERT_NE(Player(), nullptr) << "the rooms system spawned the player";
  // Analytics counts levels from 1, so level index 0 is reported as 1.
  EXPECT_EQ((Events(AnalyticsFile())),
            (std::vector<std::pair<std::string, int>>{{"Level_start", 1}}));
}

TEST_F(GameFlow, AWonLevelPaysOnlyWhenThePlayerContinuesAndTheNextLobbyAsksForTheRateUsCheck) {
  // With a frequency of 1 every completed level is due, so a single win is enough to bring up the
  // prompt.
  Core([](json& f) {
    f["levelRewards"] = {10, 20};
    f["rateUsFrequency"] = 1;
  });
  Start();
  FinishLoading();
  Game()->StartGameplay.Execute();
  Step();
  Game()->OnLevelCompleted.Execute(true);
  EXPECT_FALSE(Tidewell::Playkit::App::Systems->ActiveSelf());
  EXPECT_EQ(Gui().shown.back().name, "WinScreen");
  EXPECT_EQ(Data()->Money.Value(), 0) << "nothing is paid on the win itself";
  // The default of -7 shows that the 0 is really stored and not just a missing key.
  EXPECT_EQ(Store().GetInt("CurrentLevelNumber", -7), 0);

  // Kept only to compare addresses; it must not be dereferenced once the new level is loaded.
  auto* old_level = Level();
  Game()->LoadNextLevel.Execute();
  EXPECT_EQ(Data()->Money.Value(), 10);
  EXPECT_EQ(Data()->CurrentLevelNumber.Value(), 1);
  StepSeconds(0.5);
  EXPECT_EQ(Level(), old_level) << "the fade-in takes its second first";
  // Together with the half second above this makes 1.1 seconds, just past the one-second fade, so
  // the level has been exchanged by now.
  StepSeconds(0.6);
  ASSERT_NE(Level(), nullptr);
  EXPECT_NE(Level(), old_level);
  EXPECT_EQ(Game()->LvlNum.Value(), 1);
  const auto names = Gui().Names();
  EXPECT_EQ(names[names.size() - 2], "LobbyScreen");
  EXPECT_EQ(names.back(), "RateUsScreen") << "the lobby's init asks for the check";
  EXPECT_EQ(Gui().shown.back().mode, DisplayMode::DialogHideScreen);
  auto events = Events(AnalyticsFile());
  EXPECT_EQ(events.back().second, 2) << "level-up with the new level, 1-based";

  // The next continue asks for no second check without a win in between.
  Gui().shown.clear();
  Game()->RestartLevel.Execute(false);
  StepSeconds(1.2);
  EXPECT_EQ(Gui().Names(), std::vector<std::string>{"LobbyScreen"});
}

TEST_F(GameFlow, ALevelBeyondTheLastPaysTheLastRewardAndRestartsKeepOrDrawTheIndex) {
  Core([](json& f) {
    f["levelRewards"] = {10, 20};
    f["cyclingLevel"] = 3;
  });
  // Level number 40 lies far beyond both the levels and the two rewards, so the index is drawn
  // from 3 upwards and the pay is the last reward, 20.
  Preset("CurrentLevelNumber", 40);
  Start();
  const int first = Game()->LvlNum.Value();
  EXPECT_GE(first, 3);
  std::set<int> drawn{first};
  for (int i = 0; i < 6; ++i) {
    Game()->RestartLevel.Execute(false);
    StepSeconds(0.1);
    EXPECT_EQ(Game()->LvlNum.Value(), first) << "false reloads the same index";
  }
  for (int i = 0; i < 12; ++i) {
    Game()->RestartLevel.Execute(true);
    StepSeconds(0.1);
    // The set already holds the first index, so the twelve restarts have to add at least two
    // others.
    drawn.insert(Game()->LvlNum.Value());
    EXPECT_GE(Game()->LvlNum.Value(), 3);
  }
  EXPECT_GE(drawn.size(), 3u) << "true draws again beyond the last level";
  // The reward is paid by the command itself: the money is checked without a step in between.
  Game()->LoadNextLevel.Execute();
  EXPECT_EQ(Data()->Money.Value(), 20);
}

TEST_F(GameFlow, AnEndedLevelTakesEveryPooledObjectOutOfItAndALostOneReportsTheFail) {
  Start();
  Game()->StartGameplay.Execute();
  Step(3);
  auto* pool = pool::ObjectPool::Find("SpawnPool");
  ASSERT_NE(pool, nullptr);
  // Points to the scene object itself, so that the same object can be followed from the level into
  // the pool.
  engine::SceneObject* player = &Player()->Owner();
  EXPECT_TRUE(player->IsChildOf(Level()->Owner())) << "spawned under its first room";
  Game()->OnLevelCompleted.Execute(false);
  // The player has to be handed back, not destroyed: it now hangs under the pool and no longer
  // counts as spawned.
  EXPECT_EQ(player->Parent(), &pool->Owner());
  EXPECT_FALSE(pool->IsSpawned(*player));
  EXPECT_EQ(Gui().shown.back().name, "FailScreen");
  EXPECT_EQ(Events(AnalyticsFile()).back(), (std::pair<std::string, int>{"Level_fail", 1}));
}

TEST_F(GameFlow, ALevelThatBreaksARuleIsNotPlayedAndItsErrorNamesItAndTheRule) {
  json broken = ReadJson("levels/test_two_rooms.json");
  // The edit goes by position, so it depends on the room being the third child of the test level
  // and on its order being in the first component.
  broken["children"][2]["components"][0]["fields"]["_order"] = 4;  // Room0 is no longer first
  WriteJson("levels/broken.json", broken);
  Core([](json& f) {
    f["levels"][0] = "levels/broken.json";
    // Cycling starts after the broken level, so index 0 is also outside the range drawn from
    // later.
    f["cyclingLevel"] = 1;
  });
  // Must exist before Start, since the broken level is refused, and the error logged, during
  // start-up.
  frame_test::LogCapture logs;
  Start();
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Game()->LvlNum.Value(), 1) << "the next valid level";
  bool named = false;
  // Both parts have to be in the same line; two separate messages would not tie the broken rule to
  // the level being skipped.
  for (const auto& line : logs.Lines())
    if (line.text.find("level levels/broken.json: the starting room (order 0)") !=
            std::string::npos &&
        line.text.find("not played") != std::string::npos)
      named = true;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace game_test
