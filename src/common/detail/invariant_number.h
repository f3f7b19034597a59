// common/detail/invariant_number.h: parsing of numbers written in the invariant format
// ("-1.5e3", " (2.5) ", "7-", "Infinity"), shared by the text-to-number utilities.
#pragma once

#include <optional>
#include <string_view>

namespace Quenby::Common::Misc::detail {

// The value of `text`, or nothing when it is not a number. Accepted: surrounding white
// space; one sign before or after the number, or parentheses for a negative one; digits with
// at most one '.'; an exponent; "Infinity", "-Infinity" and "NaN" in any letter case.
// Values beyond the double range become infinities.
std::optional<double> ParseInvariantNumber(std::string_view text);

}  // namespace Quenby::Common::Misc::detail
