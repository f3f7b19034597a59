#include "common/utils_time.h"

#include <cmath>
#include <ctime>
#include <string>

#include "common/detail/invariant_number.h"
#include "common/errors.h"

namespace Quenby::Common::Misc::Utils::Time {

namespace {

// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kSecondsFromYearOneToUnixEpoch = 62135596800.0;

// The local time zone's offset from UTC at `now`, in seconds.
long LocalOffsetSeconds(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

}  // namespace

double SecondsNow() {
  const auto now = std::chrono::system_clock::now();
  const double unix_seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  const double offset =
      static_cast<double>(LocalOffsetSeconds(std::chrono::system_clock::to_time_t(now)));
  return kSecondsFromYearOneToUnixEpoch + unix_seconds + offset;
}

std::chrono::system_clock::time_point UnixTimestampToDateTime(std::string_view text) {
  const auto milliseconds = detail::ParseInvariantNumber(text);
  if (!milliseconds || std::isnan(*milliseconds)) {
    throw Tidewell::Common::ArgumentError("UnixTimestampToDateTime: \"" + std::string(text) +
                                          "\" is not a number");
  }
  using Ticks = std::chrono::system_clock::duration;
  const std::chrono::duration<double, std::milli> offset(*milliseconds);
  // Compared in double before converting, with a millisecond to spare for the rounding of
  // the limit itself: an out-of-range conversion is undefined.
  const double limit = std::chrono::duration<double, std::milli>(Ticks::max()).count() - 1.0;
  if (!(std::fabs(offset.count()) < limit)) {
    throw Tidewell::Common::ArgumentError("UnixTimestampToDateTime: " + std::string(text) +
                                          " ms lies outside the dates the clock can hold");
  }
  // Whole milliseconds are converted exactly; only the fraction goes through floating point
  // (1700000000123 ms times 10^6 is not exact in a double).
  const double whole = std::floor(offset.count());
  const auto fraction = std::chrono::duration<double, std::milli>(offset.count() - whole);
  return std::chrono::system_clock::time_point(
      std::chrono::milliseconds(static_cast<std::int64_t>(whole)) +
      std::chrono::round<Ticks>(fraction));
}

std::int64_t ConvertDateTimeToUnixTimestamp(std::chrono::system_clock::time_point date_time) {
  return std::chrono::floor<std::chrono::milliseconds>(date_time.time_since_epoch()).count();
}

}  // namespace Quenby::Common::Misc::Utils::Time
