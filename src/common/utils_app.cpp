/*
 * Turns version texts into comparable tuples and keeps the consent flag in the stored settings.
 * ParseVersion strips and splits the text, then hands the parts to ParsePart, which throws on a
 * bad one. The consent functions share one key and hold no copy of the flag.
 */
#include "common/utils_app.h"

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "common/errors.h"
#include "settings/stored_settings.h"

namespace Quenby::Common::Misc::Utils::App {

namespace {

bool IsAsciiLetterOrSpace(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ';
}

int ParsePart(std::string_view part, std::string_view text) {
  int value = 0;
  std::string_view digits = part;
  // from_chars accepts a minus sign but no plus sign, so one leading plus is dropped here.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses trailing characters such as "5-1", where from_chars stops after the 5
  // without an error.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw Tidewell::Common::ArgumentError("ParseVersion: \"" + std::string(text) +
                                          "\" is not a version: \"" + std::string(part) +
                                          "\" is not a number");
  }
  return value;
}

}  // namespace

std::tuple<int, int, int> ParseVersion(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (!IsAsciiLetterOrSpace(c)) kept.push_back(c);
  }
  std::vector<std::string_view> parts;
  // The parts are views into kept, so kept must stay unchanged until they are parsed.
  std::string_view rest = kept;
  for (;;) {
    const auto dot = rest.find('.');
    parts.push_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // There is at least one part even for an empty text, which then fails in ParsePart. Parts after
  // the second are not read: "1.5.2" gives (1, 5, 0).
  const int major = ParsePart(parts[0], text);
  const int minor = parts.size() > 1 ? ParsePart(parts[1], text) : 0;
  return {major, minor, 0};
}

bool IsVersionPlayable(const std::tuple<int, int, int>& needed_version,
                       const std::tuple<int, int, int>& app_version) {
  // Ordered comparison (major, then minor, then the third). Comparing each component on its
  // own would refuse an app at 2.0 for a needed 1.5.
  return app_version >= needed_version;
}

bool GdprConsent(const settings::StoredSettings& stored) {
  return stored.HasKey(kGdprConsentKey) && stored.GetInt(kGdprConsentKey, 0) == 1;
}

void SetGdprConsent(settings::StoredSettings& stored, bool value) {
  stored.SetInt(kGdprConsentKey, value ? 1 : 0);
}

}  // namespace Quenby::Common::Misc::Utils::App
