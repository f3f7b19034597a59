// common/utils_string.h: text checks and random codes. Used where player-entered or
// localized text needs a script check, and for generated identifiers.
#pragma once

#include <string>
#include <string_view>

namespace Quenby::Common::Misc::Utils::String {

// The characters RandomString draws from.
inline constexpr std::string_view kRandomStringAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// True when the UTF-8 text holds a Cyrillic letter: а-я, ё, А-Я or Ё. Bytes that are not
// valid UTF-8 are skipped.
bool DoesContainCyrillicSymbols(std::string_view text);

// `length` characters, each drawn uniformly from kRandomStringAlphabet with the shared
// generator (common/random.h); "" when length <= 0.
std::string RandomString(int length);

}  // namespace Quenby::Common::Misc::Utils::String
