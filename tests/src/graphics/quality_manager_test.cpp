/*
 * Follows the quality manager through a launch: the benchmark score picks a tier, the tier is
 * stored, the engine level is selected and the tier's data is applied. Tests set the score and any
 * stored value first, then create the manager and call InitManager, since nothing runs before that
 * call. A valid stored tier replaces the benchmark on later launches. SetQuality later stores,
 * selects and notifies, but leaves the applied data alone. Log lines are matched as well, since
 * they are how missing or invalid settings show up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "frame/delegate.h"
#include "frame/modules.h"
#include "graphics/c_qm.h"
#include "graphics_fixture.h"

namespace graphicstest {
namespace {

using Tidewell::GameGraphics::CQM;

// One score with the tier it must give and the log line it must leave.
struct ScoreCase {
  float score;
  Quality tier;
  const char* rating_line;  // the info line the score gives
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
  *os << "score " << c.score;
}

class TierFromScore : public GraphicsTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(TierFromScore, AFirstLaunchStoresTheTierOfTheScoreWithInclusiveUpperBounds) {
  const ScoreCase& c = GetParam();
  score_ = c.score;
  LogCapture log;
  // The three numbers are the upper bounds of Low, Medium and High. Anything above the last one is
  // Ultra.
  QualityManager& manager = MakeManager(AllTiers(), 40, 160, 400);
  manager.InitManager();
  EXPECT_EQ(manager.Quality(), c.tier);
  // The fallback of -1 is no tier, so a value that was never written cannot pass for Low, which is
  // 0.
  EXPECT_EQ(store_->GetInt(QualityManager::QualityFileName, -1), static_cast<int>(c.tier));
  EXPECT_EQ(render::QualityLevels::GetQualityLevel(), static_cast<int>(c.tier));
  EXPECT_EQ(Matching(log, c.rating_line).size(), 1u) << c.rating_line;
  EXPECT_EQ(Matching(log, "Quality level: " + Tidewell::GameGraphics::QualityName(c.tier)).size(),
            1u);
}

// Each bound is tested on the value and just above it: 40 is still Low and 40.25 is Medium. A
// score of 0 means that no rating could be calculated, which also ends in Low but with its own
// message. The fractions are exact in binary, so the logged text is predictable.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, TierFromScore,
    ::testing::Values(ScoreCase{0, Quality::Low, "Can't calculate Device Rating"},
                      ScoreCase{0.5f, Quality::Low, "Device Rating: 0.5"},
                      ScoreCase{40, Quality::Low, "Device Rating: 40"},
                      ScoreCase{40.25f, Quality::Medium, "Device Rating: 40.25"},
                      ScoreCase{160, Quality::Medium, "Device Rating: 160"},
                      ScoreCase{160.5f, Quality::High, "Device Rating: 160.5"},
                      ScoreCase{400, Quality::High, "Device Rating: 400"},
                      ScoreCase{400.25f, Quality::Ultra, "Device Rating: 400.25"}));

TEST_F(GraphicsTest, ASecondLaunchReadsTheStoredTierWithoutRunningTheBenchmark) {
  score_ = 300;
  MakeManager(AllTiers()).InitManager();
  EXPECT_EQ(services::DeviceRating::BenchmarkRuns(), 1);

  // Closing and reopening the launch stands for a restart of the game, where the stored settings
  // survive. The engine level is reset in between, so finding High at the end shows that it was
  // selected again from the store.
  CloseLaunch();
  render::QualityLevels::Reset();
  OpenLaunch();
  score_ = 5;  // a benchmark now would give Low
  LogCapture log;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  // The count is still the one from the first launch, so the stored tier was used without another
  // run.
  EXPECT_EQ(services::DeviceRating::BenchmarkRuns(), 1);
  EXPECT_EQ(manager.Quality(), Quality::High);
  EXPECT_EQ(render::QualityLevels::CurrentName(), "High");
  EXPECT_TRUE(Matching(log, "Device Rating.*").empty());
}

struct StoredCase {
  const char* what;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*store)(settings::StoredSettings&);
};

void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.what;
}

class StoredNonTier : public GraphicsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredNonTier, IsReplacedByAFreshBenchmarkResultAndLogged) {
  // The bad value has to be in the store before InitManager reads it.
  GetParam().store(*store_);
  score_ = 100;
  LogCapture log;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  EXPECT_EQ(services::DeviceRating::BenchmarkRuns(), 1);
  EXPECT_EQ(manager.Quality(), Quality::Medium);
  // The fresh result, Medium with the number 1, overwrites the bad value, so the next launch finds
  // a valid tier.
  EXPECT_EQ(store_->GetInt(QualityManager::QualityFileName, -1), 1);
  const auto errors = Matching(log, "Stored qualitySettings holds no quality tier.*");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].type, logging::LogType::Error);
}

// Valid tiers are the integers 0 to 3, so 4 and -1 lie just outside. The type matters too: the
// text is the name of a tier and the float equals the number of one, yet both are rejected.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredNonTier,
    ::testing::Values(
        StoredCase{"above Ultra",
                   [](settings::StoredSettings& s) { s.SetInt("qualitySettings", 4); }},
        StoredCase{"negative",
                   [](settings::StoredSettings& s) { s.SetInt("qualitySettings", -1); }},
        StoredCase{"a text",
                   [](settings::StoredSettings& s) { s.SetString("qualitySettings", "High"); }},
        StoredCase{"a float",
                   [](settings::StoredSettings& s) { s.SetFloat("qualitySettings", 2.0f); }}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in test names, so "above Ultra"
      // becomes "above_Ultra".
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(GraphicsTest, ATierMissingFromTheConfigurationRendersWithTheDefaultsAndIsLoggedOnce) {
  score_ = 100;  // Medium, which the configuration lacks
  LogCapture log;
  QualityManager& manager =
      MakeManager({TierJson("Low", "Downsample4x4", "Fps60", false), TierJson("High")});
  manager.InitManager();
  // The second call meets the same missing entry, and the single log line expected below shows
  // that it is not reported again.
  manager.InitManager();
  const QualityData& data = manager.CurrentQualityData();
  // The expected values come from a default-constructed QualityData, so the test stays right if
  // the defaults change.
  EXPECT_EQ(data.GeneralDownsample, QualityData{}.GeneralDownsample);
  EXPECT_EQ(data.GeneralTargetFps, QualityData{}.GeneralTargetFps);
  EXPECT_EQ(data.PostProcessEnabled, QualityData{}.PostProcessEnabled);
  EXPECT_EQ(
      Matching(log, "QualityConfig 'configs/quality.json' has no entry for 'Medium'.*").size(), 1u);
}

struct FpsCase {
  const char* name;
  int fps;
};

void PrintTo(const FpsCase& c, std::ostream* os) {
  *os << c.name;
}

class TargetFrameRate : public GraphicsTest, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(TargetFrameRate, TheTierSetsTheFrameRateSwitchesVsyncOffAndLogsTheValueName) {
  // The score selects Medium, the only tier configured, so the frame rate comes from the case's
  // entry.
  score_ = 100;
  LogCapture log;
  MakeManager({TierJson("Medium", "Native", GetParam().name)}).InitManager();
  EXPECT_EQ(engine::Application::TargetFrameRate(), GetParam().fps);
  EXPECT_EQ(engine::Application::VSyncCount(), 0);
  EXPECT_EQ(Matching(log, std::string("Target frame rate: ") + GetParam().name).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rates, TargetFrameRate,
                         ::testing::Values(FpsCase{"Fps30", 30}, FpsCase{"Fps60", 60}));

// A screen and a tier's downsampling, with the downsampling that must be applied and the resulting
// target width.
struct DpiCase {
  engine::RuntimePlatform platform;
  float dpi;
  const char* tier_downsample;
  GeneralDownsample applied;
  int target_width;  // of the main camera's target; 0: no target
};

void PrintTo(const DpiCase& c, std::ostream* os) {
  *os << (c.platform == engine::RuntimePlatform::Android ? "Android" : "desktop") << " at " << c.dpi
      << " dpi, " << c.tier_downsample;
}

class DenseScreens : public GraphicsTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(DenseScreens, RenderAtHalfSizeAboveSixHundredFortyDpiOnAndroidOnly) {
  const DpiCase& c = GetParam();
  // Platform and density are set before the manager is created, since InitManager takes them into
  // account when it applies the tier.
  engine::Application::SetPlatform(c.platform);
  engine::Screen::SetDpi(c.dpi);
  score_ = 100;
  AddMainCamera();
  QualityManager& manager = MakeManager({TierJson("Medium", c.tier_downsample)});
  manager.InitManager();
  Frame();
  EXPECT_EQ(manager.CurrentQualityData().GeneralDownsample, c.applied);
  ASSERT_NE(Effects(), nullptr);
  ASSERT_NE(Effects()->MainCameraRT(), nullptr);
  EXPECT_EQ(Effects()->MainCameraRT()->Width(), c.target_width);
}

// The limit is exclusive: 641 dpi turns Native into half size, 96 / 2 = 48, while 640 stays at 96.
// Desktop ignores the density. A tier that already asks for a quarter keeps it, 96 / 4 = 24, and
// is not raised to half size.
INSTANTIATE_TEST_SUITE_P(Screens, DenseScreens,
                         ::testing::Values(DpiCase{engine::RuntimePlatform::Android, 641, "Native",
                                                   GeneralDownsample::Downsample2x2, 48},
                                           DpiCase{engine::RuntimePlatform::Android, 640, "Native",
                                                   GeneralDownsample::Native, 96},
                                           DpiCase{engine::RuntimePlatform::Desktop, 641, "Native",
                                                   GeneralDownsample::Native, 96},
                                           DpiCase{engine::RuntimePlatform::Android, 641,
                                                   "Downsample4x4",
                                                   GeneralDownsample::Downsample4x4, 24}));

TEST_F(GraphicsTest, AnEngineLevelMissingForTheTierLeavesTheLevelAndLogsAnError) {
  // The engine gets only three levels, with Medium at index 1 selected, so there is no level named
  // Ultra to switch to.
  render::QualityLevels::SetLevels({{"Low", 0}, {"Medium", 0}, {"High", 2}}, 1);
  score_ = 1000;  // Ultra
  LogCapture log;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  // The manager keeps the tier that the score gave, even though the engine level cannot follow it
  // and stays at 1.
  EXPECT_EQ(manager.Quality(), Quality::Ultra);
  EXPECT_EQ(render::QualityLevels::GetQualityLevel(), 1);
  const auto errors = Matching(log, ".*'Ultra'.*quality levels.*");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].type, logging::LogType::Error);
}

TEST_F(GraphicsTest, SetQualityStoresSelectsAndNotifiesButKeepsTheAppliedData) {
  score_ = 100;
  QualityManager& manager =
      MakeManager({TierJson("Low", "Downsample4x4"), TierJson("Medium", "Downsample2x2"),
                   TierJson("High"), TierJson("Ultra")});
  manager.InitManager();
  int changes = 0;
  // The delegate is kept in a variable, because the same one has to be passed again to remove it.
  auto listener = Tidewell::Common::Delegate<void()>::FromCallable([&] { ++changes; });
  manager.AddOnQualityChanged(listener);
  manager.SetQuality(Quality::Ultra);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manager.Quality(), Quality::Ultra);
  EXPECT_EQ(store_->GetInt(QualityManager::QualityFileName), 3);
  EXPECT_EQ(render::QualityLevels::CurrentName(), "Ultra");
  EXPECT_EQ(manager.CurrentQualityData().GeneralDownsample, GeneralDownsample::Downsample2x2)
      << "the data of the tier InitManager applied";
  manager.RemoveOnQualityChanged(listener);
  // The listener is gone, so the count stays at 1 although the tier does change.
  manager.SetQuality(Quality::Low);
  EXPECT_EQ(changes, 1);
  // The value 9 is no tier. The call throws before it changes anything, so Low from the previous
  // call is still in place.
  EXPECT_THROW(manager.SetQuality(static_cast<Quality>(9)), Tidewell::Common::ArgumentError);
  EXPECT_EQ(manager.Quality(), Quality::Low);
}

TEST_F(GraphicsTest, TheManagerPublishesItselfInModulesOnActivation) {
  QualityManager& manager = MakeManager(AllTiers());
  // The contract is found without InitManager, because registration happens when the component is
  // activated.
  auto qm = Quenby::Common::Modules::All().Resolve<CQM>();
  ASSERT_NE(qm, nullptr);
  EXPECT_EQ(qm->QualityManager.Value(), &manager);
  EXPECT_EQ(services::DeviceRating::BenchmarkRuns(), 0) << "nothing runs before InitManager";
  manager.Owner().SetActive(false);
  // Deactivation takes the contract out of the registry, but the pointer resolved earlier keeps it
  // alive for the last check.
  EXPECT_EQ(Quenby::Common::Modules::All().Resolve<CQM>(), nullptr);
  engine_->Destroy(manager.Owner());
  Frame();
  // The contract outlives the manager here, so it must give null and not the address of a
  // destroyed component.
  EXPECT_EQ(qm->QualityManager.Value(), nullptr) << "a freed manager is not handed out";
}

TEST_F(GraphicsTest, TheRealDeviceRatingScoresThisDeviceAndItsTierIsStored) {
  // A null measure removes the scripted score, so InitManager runs the real benchmark on this
  // machine.
  services::DeviceRating::SetMeasureForTests(nullptr);
  LogCapture log;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  EXPECT_GT(services::DeviceRating::AverageScore(), 0) << "a GL context is there to measure";
  EXPECT_EQ(Matching(log, "Device Rating: [0-9.e+]+").size(), 1u);
  // The tier depends on the machine, so the test compares the stored number with the manager's own
  // tier and not with a constant.
  EXPECT_EQ(store_->GetInt(QualityManager::QualityFileName, -1),
            static_cast<int>(manager.Quality()));
}

TEST_F(GraphicsTest, WithoutStoredSettingsTheTierIsChosenEachLaunchAndNothingBreaks) {
  // The manager loses its store before it is created. The fixture still owns the store, so the
  // test can check at the end that nothing was written to it.
  QualityManager::SetStoredSettings(nullptr);
  score_ = 100;
  LogCapture log;
  QualityManager& manager = MakeManager(AllTiers());
  manager.InitManager();
  EXPECT_EQ(manager.Quality(), Quality::Medium);
  EXPECT_EQ(Matching(log, ".*no stored settings.*").size(), 1u);
  EXPECT_FALSE(store_->HasKey(QualityManager::QualityFileName));
}

}  // namespace
}  // namespace graphicstest
