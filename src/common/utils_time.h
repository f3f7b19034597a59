// common/utils_time.h: wall-clock helpers: a seconds counter for elapsed-time measures (file
// names, offline time) and conversion between dates and Unix timestamps in milliseconds, as
// servers and stored records carry them.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace Quenby::Common::Misc::Utils::Time {

// Seconds, with fractions, from 0001-01-01 00:00:00 to the current local time.
double SecondsNow();

// 1970-01-01 00:00:00 UTC plus the text's numeric value in milliseconds (fractions kept to
// the clock's precision). A text that is not a number, or a date the clock cannot hold, is
// an ArgumentError.
std::chrono::system_clock::time_point UnixTimestampToDateTime(std::string_view text);

// Milliseconds from 1970-01-01 00:00:00 UTC to `date_time`, rounded down. The clock's time
// points are UTC already.
std::int64_t ConvertDateTimeToUnixTimestamp(std::chrono::system_clock::time_point date_time);

}  // namespace Quenby::Common::Misc::Utils::Time
