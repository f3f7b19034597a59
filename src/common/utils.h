// common/utils.h: the general utilities of the game's code: short number texts for counters
// and prices, and tolerant text-to-number parsing. The groups Utils::App, Utils::Math,
// Utils::String, Utils::Time and Utils::UI have headers of their own (utils_*.h).
#pragma once

#include <string>
#include <string_view>

namespace Quenby::Common::Misc::Utils {

// How a standard-lit material blends.
enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

// A short text of a number: below 100 with at most one decimal ("12.3"), below 1000 as a
// whole number, else divided by the largest power of a thousand not above it, rounded and
// followed by its suffix ("2k", "3m", "1000k"). Halves round away from zero; a value that
// is not a finite number gives "".
std::string FormatFloat(float value);

// Parses a number written with "." or "," as the decimal mark; anything that is not a
// number is an ArgumentError naming the text.
float StringToFloat(std::string_view text);

}  // namespace Quenby::Common::Misc::Utils
