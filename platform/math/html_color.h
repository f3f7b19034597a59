// math/html_color.h: colours written as "#RRGGBB" or "#RRGGBBAA" hex text.
// Owned by platform/math; used by stored settings, palette files and the colour picker.
// Kept apart from color.h so that users of plain colours do not pull in string headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "math/color.h"

namespace math {

// Parses "#RRGGBB" (alpha 1) or "#RRGGBBAA", hex digits in either case. Anything else,
// including missing '#', other lengths or stray spaces, gives std::nullopt.
std::optional<Color> ParseHtmlColor(std::string_view text);
// Writes "#RRGGBBAA" with upper-case digits, channels rounded as Color32::FromColor does.
std::string ToHtmlString(Color color);

}  // namespace math
