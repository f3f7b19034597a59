/*
 * Tests which vibration requests reach the device and what gets logged. Requests go through the
 * contract's commands to the manager, which plays on the installed haptics backend; here that is a
 * recorder whose log the tests read. The backend is static, so the fixture installs it before a
 * manager is added and removes it at the end. Requests are spaced in game time, because the
 * manager drops those that follow each other too closely.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "haptics/haptics.h"
#include "haptics/recording_haptics.h"
#include "module_test.h"
#include "modules/vibrations/vibration_pulses.h"
#include "modules/vibrations/vibrations_manager.h"

namespace modules_test {
namespace {

using namespace Quenby::Common::Modules::Vibrations;

// The position in this array doubles as the vibration id in Start(), so None, the last of the
// eight, has id 7.
const HapticTypes kAllKinds[] = {HapticTypes::Selection,   HapticTypes::Success,
                                 HapticTypes::Warning,     HapticTypes::Failure,
                                 HapticTypes::LightImpact, HapticTypes::MediumImpact,
                                 HapticTypes::HeavyImpact, HapticTypes::None};

class Vibrations : public ModuleTest {
 protected:
  Vibrations() { Install(true); }
  ~Vibrations() override { haptics::Haptics::Install(nullptr); }

  // Replaces the whole recorder, so earlier records are gone and a reference obtained from
  // Played() before this call must not be used after it.
  void Install(bool supported) {
    haptics::Haptics::Install(std::make_unique<haptics::RecordingHaptics>(supported));
  }
  // Asks for the current recorder on each call, so it follows a later Install().
  const std::vector<haptics::HapticRecord>& Played() const {
    return haptics::Haptics::Recording()->Log();
  }
  // The manager with one vibration per kind: id i plays kAllKinds[i].
  std::shared_ptr<CVibrationsManager> Start(bool enable_log = false) {
    auto config = std::make_shared<VibrationsConfig>();
    for (int i = 0; i < static_cast<int>(std::size(kAllKinds)); ++i)
      config->Vibrations.push_back({"kind " + std::to_string(i), i, kAllKinds[i]});
    Add<VibrationsManager>("VibrationsManager", config, enable_log);
    Advance(1.0);  // well past the first interval
    return Quenby::Common::Modules::All().Resolve<CVibrationsManager>();
  }
};

TEST_F(Vibrations, RequestsCloserThanTheIntervalPlayNoNewPulse) {
  struct Case {
    const char* name;
    std::vector<double> gaps;  // seconds between consecutive requests
    std::size_t pulses;
  };
  // The limit lies above 5 ms and no higher than 12 ms. The last case spans 25 ms in total yet
  // plays once, so the gap is measured from the previous request, even a suppressed one, and not
  // from the last pulse.
  const Case cases[] = {
      {"5 ms apart", {0.005}, 1},
      {"20 ms apart", {0.020}, 2},
      {"12 ms apart, three times", {0.012, 0.012}, 3},
      {"a steady stream 5 ms apart keeps suppressing", {0.005, 0.005, 0.005, 0.005, 0.005}, 1},
  };
  auto vibrations = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    haptics::Haptics::Recording()->Clear();
    // Separates this case's first request from the last one of the case before, which would
    // otherwise suppress it.
    Advance(1.0);
    vibrations->PlayVibration.Execute(1);
    for (double gap : c.gaps) {
      // Makes the gap a single frame; with the default step, 20 ms would be split into frames of
      // about 16.7 and 3.3 ms.
      Advance(gap, gap);
      vibrations->PlayVibration.Execute(1);
    }
    EXPECT_EQ(Played().size(), c.pulses);
  }
}

TEST_F(Vibrations, EachKindPlaysAPulseOfItsOwn) {
  auto vibrations = Start();
  for (int id = 0; id < static_cast<int>(std::size(kAllKinds)); ++id) {
    vibrations->PlayVibration.Execute(id);
    // Far longer than the suppression interval, so every id gets its pulse.
    Advance(0.1);
  }
  // Stops on a mismatch, as the loop pairs record i with kAllKinds[i].
  ASSERT_EQ(Played().size(), std::size(kAllKinds));
  std::set<std::pair<int, int>> distinct;
  for (std::size_t i = 0; i < Played().size(); ++i) {
    EXPECT_FALSE(Played()[i].is_default);
    EXPECT_EQ(Played()[i].pulse, VibrationPulses::For(kAllKinds[i]));
    distinct.insert({Played()[i].pulse.duration_ms, Played()[i].pulse.amplitude});
  }
  // A set drops duplicates, so two kinds sharing both duration and amplitude would make it smaller
  // than the array.
  EXPECT_EQ(distinct.size(), std::size(kAllKinds));
}

TEST_F(Vibrations, AnIdWithoutAnEntryIsWarnedAboutAndPlaysNothing) {
  auto vibrations = Start();
  vibrations->PlayVibration.Execute(42);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Texts(),
            std::vector<std::string>({"There is no config data for #id = 42# vibration."}));
}

TEST_F(Vibrations, WithASwitchOffNothingIsPlayedOrLogged) {
  auto vibrations = Start(/*enable_log=*/true);
  for (bool by_player_switch : {true, false}) {
    SCOPED_TRACE(by_player_switch ? "VibrationsEnabled off" : "CanVibrate off");
    // Exactly one of the two switches is off in each round, which shows that either is enough to
    // silence playback.
    vibrations->VibrationsEnabled.SetValue(!by_player_switch);
    vibrations->CanVibrate.SetValue(by_player_switch);
    logs.Clear();
    vibrations->PlayVibration.Execute(0);
    // With both switches on, id 42 would be warned about; a switch that is off suppresses the
    // warning too.
    vibrations->PlayVibration.Execute(42);
    // The default vibration is tried only in the round with VibrationsEnabled off; the CanVibrate
    // round does not cover it.
    if (by_player_switch) vibrations->PlayVibrate.Execute();
    EXPECT_TRUE(Played().empty());
    EXPECT_TRUE(logs.Lines().empty());
  }
}

TEST_F(Vibrations, WithItsLogOnTheManagerNamesWhatItPlayed) {
  auto vibrations = Start(/*enable_log=*/true);
  vibrations->PlayVibration.Execute(3);
  // No frame passes after the previous request, yet both are played: the interval does not hold
  // back the default vibration here.
  vibrations->PlayVibrate.Execute();
  EXPECT_EQ(Texts(), std::vector<std::string>(
                         {"Played #id = 3# vibration clip.", "Played \"vibrate\" clip."}));
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_TRUE(Played()[1].is_default);
}

TEST_F(Vibrations, TheDefaultVibrationNeedsADeviceThatCanVibrate) {
  // Takes the place of the supporting recorder from the constructor, before the manager is added.
  Install(/*supported=*/false);
  auto vibrations = Start();
  vibrations->PlayVibrate.Execute();
  EXPECT_TRUE(Played().empty());
}

TEST_F(Vibrations, ActivationSwitchesVibrationOnUntilTheStoredSwitchArrives) {
  auto vibrations = Start();
  vibrations->VibrationsEnabled.SetValue(false);
  auto* manager = Host().FindObjectOfType<VibrationsManager>();
  manager->Owner().SetActive(false);
  // Reactivation turns the switch back on, overriding the false set above, so a stored setting has
  // to be applied after activation. The same contract object is registered again, so references
  // held by callers stay current.
  manager->Owner().SetActive(true);
  EXPECT_TRUE(vibrations->VibrationsEnabled.Value());
  EXPECT_EQ(Quenby::Common::Modules::All().Resolve<CVibrationsManager>(), vibrations);
}

}  // namespace
}  // namespace modules_test
