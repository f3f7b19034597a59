// common/utils_app.h: facts about the application build: version texts and whether the
// player gave the data-processing consent. Called by start-up checks and the consent dialog.
#pragma once

#include <string_view>
#include <tuple>

namespace settings {
class StoredSettings;
}  // namespace settings

namespace Quenby::Common::Misc::Utils::App {

// The stored-settings key of the consent flag.
inline constexpr std::string_view kGdprConsentKey = "GDPRConsent";

// (major, minor, 0) of a version text: every ASCII letter and space is removed, the rest
// split at '.', and the first two parts read as integers ("1.5 beta" gives (1, 5, 0)). A
// missing minor part counts as 0; a part that is not an integer is an ArgumentError.
std::tuple<int, int, int> ParseVersion(std::string_view text);

// True when the app version is the needed version or a later one, comparing major, then
// minor, then the third component (2.0 satisfies 1.5).
bool IsVersionPlayable(const std::tuple<int, int, int>& needed_version,
                       const std::tuple<int, int, int>& app_version);

// True only when the consent flag is stored and holds 1.
bool GdprConsent(const settings::StoredSettings& stored);
// Stores the consent flag as 1 or 0.
void SetGdprConsent(settings::StoredSettings& stored, bool value);

}  // namespace Quenby::Common::Misc::Utils::App
