/*
 * Tests the bonus paid for time spent away, computed from a stored reference in seconds, a rate
 * and the time since boot. The fixture replaces the boot clock with one that returns now_ms, so a
 * test sets the absence by assigning that field before it executes a request. Results come back
 * through the callback passed in the request. The last test uses the real clock and no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "module_test.h"
#include "modules/offline_bonus/offline_bonus_x.h"
#include "services/boot_clock.h"

namespace modules_test {
namespace {

using namespace Quenby::Common::Modules::OfflineBonus;

class OfflineBonus : public ModuleTest {
 protected:
  // The installed clock captures this fixture, so it has to be removed before now_ms is gone.
  ~OfflineBonus() override { services::BootClock::SetForTests(nullptr); }

  std::shared_ptr<COfflineBonusX> Start(
      std::shared_ptr<const OfflineBonusConfig> config = nullptr) {
    // Installed before the component is added, so the component never sees the real clock.
    services::BootClock::SetForTests([this] { return now_ms; });
    Add<OfflineBonusX>("OfflineBonusX", std::move(config));
    return Quenby::Common::Modules::All().Resolve<COfflineBonusX>();
  }

  std::int64_t now_ms = 0;
};

TEST_F(OfflineBonus, AnAbsencePaysTheRateForItsSecondsWithinTheLimits) {
  auto capped = std::make_shared<OfflineBonusConfig>();
  capped->limitMaxBonusAmount = true;
  capped->maxBonusAmount = 100;
  struct Case {
    const char* name;
    float reference;  // seconds
    std::int64_t now_ms;
    float rate;
    std::shared_ptr<const OfflineBonusConfig> config;
    float bonus;
  };
  // The absence is now_ms / 1000 minus the reference. It must exceed 300 s to pay anything: 301 s
  // at 0.5 gives 150.5 and pays 150. Five days are cut to three, 3 * 86,400 = 259,200, and the
  // capped config reduces 1000 to 100.
  const Case cases[] = {
      {"never stored", 0, 1'000'000, 1, nullptr, 0},
      {"299 s away", 1000, 1'299'000, 0.5f, nullptr, 0},
      {"exactly 300 s away", 1000, 1'300'000, 0.5f, nullptr, 0},
      {"301 s away at 0.5", 1000, 1'301'000, 0.5f, nullptr, 150},
      {"after a reboot the clock is below the reference", 5000, 100'000, 1, nullptr, 0},
      {"5 days count as 3", 1000, 1'000'000 + 5LL * 86'400'000, 1, nullptr, 259'200},
      {"the amount is capped", 1000, 2'000'000, 1, capped, 100},
      {"a negative rate pays nothing", 1000, 2'000'000, -1, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Quenby::Common::Modules::ResetAllForTests();
    auto bonus = Start(c.config);
    now_ms = c.now_ms;
    int calls = 0;
    // No case expects -1, so a callback that never ran cannot pass for a bonus of zero.
    float paid = -1;
    bonus->GenerateBonus.Execute({c.reference, c.rate, [&](float value) {
                                    ++calls;
                                    paid = value;
                                  }});
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(paid, c.bonus);
  }
}

TEST_F(OfflineBonus, TheDoubleVariantKeepsTheRatesPrecision) {
  auto bonus = Start();
  now_ms = 2'000'000;
  std::optional<double> paid;
  bonus->GenerateBonusDouble.Execute({1000.f, 1234567.5, [&](double value) { paid = value; }});
  ASSERT_TRUE(paid);
  EXPECT_EQ(*paid, 1234567500.0);  // in float arithmetic it would be 1234567552
}

TEST_F(OfflineBonus, TheCurrentTimeIsWholeSecondsSinceBootWithHalvesToEven) {
  auto bonus = Start();
  // Exact halves go to the even second: 2500 ms is 2.5 and gives 2, while 3500 ms is 3.5 and gives
  // 4.
  for (auto [ms, seconds] :
       {std::pair<std::int64_t, float>{1499, 1}, {1500, 2}, {2500, 2}, {3500, 4}, {3501, 4}}) {
    now_ms = ms;
    EXPECT_EQ(bonus->GetCurrentTime(), seconds) << ms << " ms";
  }
}

TEST(BootClock, CountsSinceBootAndNeverGoesBack) {
  const auto first = services::BootClock::Milliseconds();
  const auto second = services::BootClock::Milliseconds();
  EXPECT_GT(first, 0);
  // Equality is allowed because both reads can fall in the same millisecond.
  EXPECT_GE(second, first);
}

}  // namespace
}  // namespace modules_test
