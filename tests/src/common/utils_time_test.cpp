/*
 * Checks conversions between system clock times and Unix milliseconds, given as text in one
 * direction and returned as an integer in the other, plus a clock reading in seconds since year
 * one. Tables cover each direction separately and a round trip joins them. The clock test changes
 * the TZ variable of the whole process through a guard object, so other code reading local time
 * meanwhile would see the changed zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/errors.h"
#include "common/utils_time.h"

namespace {

namespace Time = Quenby::Common::Misc::Utils::Time;
using namespace std::chrono;
using namespace std::chrono_literals;

// The expected time is split into a calendar day and an offset within it, which keeps the rows
// readable; the test adds the two.
struct TimestampCase {
  std::string text;
  sys_days day;
  system_clock::duration time_of_day;
};

void PrintTo(const TimestampCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class UnixTimestampToDateTime : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(UnixTimestampToDateTime, AddsMillisecondsToTheEpoch) {
  const auto& c = GetParam();
  EXPECT_EQ(Time::UnixTimestampToDateTime(c.text),
            time_point_cast<system_clock::duration>(c.day) + c.time_of_day)
      << c.text;
}

// 1700000000000 ms is 19675 whole days plus 80000 s, and 80000 s is 22 h 13 min 20 s. Negative
// input counts back from the epoch, so -1000 falls on the last second of 1969. Fractions survive:
// 1.5 ms is 1500 microseconds.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnixTimestampToDateTime,
    ::testing::Values(
        TimestampCase{"0", sys_days{1970y / 1 / 1}, 0ms},
        TimestampCase{"86400000", sys_days{1970y / 1 / 2}, 0ms},
        TimestampCase{" 1700000000000 ", sys_days{2023y / 11 / 14}, 22h + 13min + 20s},
        TimestampCase{"1700000000123", sys_days{2023y / 11 / 14}, 22h + 13min + 20s + 123ms},
        TimestampCase{"-1000", sys_days{1969y / 12 / 31}, 23h + 59min + 59s},
        TimestampCase{"1.5", sys_days{1970y / 1 / 1}, 1500us},
        TimestampCase{"1e3", sys_days{1970y / 1 / 1}, 1s}));

class UnixTimestampRejects : public ::testing::TestWithParam<std::string> {};

TEST_P(UnixTimestampRejects, TextThatIsNoUsableNumberIsAnArgumentError) {
  EXPECT_THROW(Time::UnixTimestampToDateTime(GetParam()), Tidewell::Common::ArgumentError)
      << GetParam();
}

// NaN and the infinities name no moment, and 1e30 ms is far beyond a 64-bit count. Unlike
// StringToFloat, this conversion refuses a decimal comma.
INSTANTIATE_TEST_SUITE_P(Texts, UnixTimestampRejects,
                         ::testing::Values("", "abc", "12:00", "NaN", "Infinity", "1e30", "-1e30",
                                           "1,5"));

struct ToUnixCase {
  system_clock::time_point date_time;
  std::int64_t milliseconds;
};

void PrintTo(const ToUnixCase& c, std::ostream* os) {
  *os << c.milliseconds << " ms";
}

class ConvertDateTimeToUnixTimestamp : public ::testing::TestWithParam<ToUnixCase> {};

TEST_P(ConvertDateTimeToUnixTimestamp, CountsWholeMillisecondsRoundedDown) {
  EXPECT_EQ(Time::ConvertDateTimeToUnixTimestamp(GetParam().date_time), GetParam().milliseconds);
}

// Rounding goes toward the past, not toward zero: 1999 us gives 1, and -1 us gives -1, where
// truncation would give 0.
INSTANTIATE_TEST_SUITE_P(Dates, ConvertDateTimeToUnixTimestamp,
                         ::testing::Values(ToUnixCase{system_clock::time_point{}, 0},
                                           ToUnixCase{system_clock::time_point{1999us}, 1},
                                           ToUnixCase{system_clock::time_point{-1us}, -1},
                                           ToUnixCase{sys_days{2023y / 11 / 14} + 22h + 13min + 20s,
                                                      1700000000000},
                                           ToUnixCase{sys_days{1969y / 12 / 31}, -86400000}));

// The result is compared as text, so inputs must be written as std::to_string prints them, without
// spaces, plus signs or exponents.
TEST(UnixTimestampRoundTrip, TextToDateAndBackGivesTheSameMilliseconds) {
  for (const char* text : {"0", "1", "-1", "1234567890123", "4102444800000"}) {
    EXPECT_EQ(
        std::to_string(Time::ConvertDateTimeToUnixTimestamp(Time::UnixTimestampToDateTime(text))),
        text);
  }
}

// Runs the body with the process time zone set to `tz`, then restores it.
class WithTimeZone {
 public:
  explicit WithTimeZone(const char* tz) {
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv runs.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~WithTimeZone() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty when TZ was not set at all, which the destructor restores by unsetting it; a TZ set to
  // empty text is a different state.
  std::optional<std::string> previous_;
};

double UnixSecondsNow() {
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The constant is 719162 days of 86400 s, from 0001-01-01 to 1970-01-01. The reading is bracketed
// by two system clock readings instead of being compared with one value. The millisecond of slack
// covers rounding, as doubles of this size are about 8 microseconds apart.
TEST(SecondsNow, CountsFromYearOneInLocalTime) {
  constexpr double kYearOneToEpoch = 62135596800.0;
  struct Zone {
    const char* tz;
    double offset_seconds;
  };
  // POSIX zone strings: "<name><hours west of UTC>".
  for (const Zone zone : {Zone{"UTC0", 0}, Zone{"XXX-3", 3 * 3600}, Zone{"YYY5", -5 * 3600}}) {
    // The guard needs a name to live until the end of the iteration; an unnamed temporary would
    // restore the zone before SecondsNow runs. "XXX-3" is three hours east of UTC, so local time
    // runs 10800 s ahead.
    WithTimeZone tz(zone.tz);
    const double before = UnixSecondsNow();
    const double now = Time::SecondsNow();
    const double after = UnixSecondsNow();
    EXPECT_GE(now, kYearOneToEpoch + zone.offset_seconds + before - 0.001) << zone.tz;
    EXPECT_LE(now, kYearOneToEpoch + zone.offset_seconds + after + 0.001) << zone.tz;
  }
}

}  // namespace
